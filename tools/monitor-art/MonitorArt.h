// The images of Velmora Monitor's editor that the encoder's art does not have: the head seen from
// above, turned through every Yaw (a filmstrip for the head view), and the level meters' lit and
// unlit bars. Drawn with cairo in the editor's units; the files are written by the art library of
// tools/velmora-art (ArtImage), once at 1x and once at 2x. Any thread.
#pragma once

#include "ArtImage.h"

#include <vector>

namespace velmora::monitorart {

// The head view's geometry, which the monitor's UI description relies on.
constexpr double kHeadViewSize = 120;
// Frames from Yaw -180 to +180 degrees, 10 degrees apart.
constexpr int kHeadFrames = 37;
constexpr double kMeterWidth = 14;
constexpr double kMeterHeight = 120;

std::vector<art::ArtImage> monitorArt();

}  // namespace velmora::monitorart
