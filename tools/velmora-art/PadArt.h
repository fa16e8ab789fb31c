// The XY pad's background: a top view of the listener. The head sits at the centre facing front
// (+X) upwards with left (+Y) to the left; rings every metre out to the 4 m circle, which touches
// the handle's travel square; front, back, left and right written at the circle's edge and the
// rings' distances along the axis to the right. Any thread.
#pragma once

#include "ArtImage.h"

namespace velmora::art {

ArtImage padBackground();

} // namespace velmora::art
