// The bypass button's icon, a power sign, in its two states: dim while the plug-in processes and
// lit while it is bypassed. The button around it is drawn as vector shapes by the editor.
// Any thread.
#pragma once

#include "ArtImage.h"

namespace velmora::art {

// "bypass-icon-on" when lit, else "bypass-icon-off".
ArtImage bypassIcon(bool lit);

} // namespace velmora::art
