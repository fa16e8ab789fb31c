// TooltipStyle: how a frame's tooltips look: the zoom their text, padding and lines are drawn at
// (the frame's own, so that a tooltip matches the editor around it) and their colours. A value
// the frame hands to its platform frame with each tooltip. Any thread (a plain value).
#pragma once

#include "../base/CColor.h"

namespace VSTGUI {

struct TooltipStyle {
    double zoom{1.0};
    CColor background{43, 48, 56, 255};
    CColor frame{108, 118, 132, 255};
    CColor text{232, 236, 241, 255};
};

} // namespace VSTGUI
