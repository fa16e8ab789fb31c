// MirroredInput: the pointer positions and arrow keys of a view seen in a mirror left to right,
// for the controls that show a value growing towards the left (MirroredXYPad, MirroredAnimKnob).
// Pure functions; UI thread, as the events they turn.
#pragma once

#include "vstgui/base/Events.h"
#include "vstgui/base/Geometry.h"

namespace VSTGUI {

// `where` mirrored about the vertical centre line of `size` (both in the parent's coordinates).
inline CPoint mirroredAcross(const CRect& size, const CPoint& where)
{
    return {size.left + size.right - where.x, where.y};
}

// The key with Left and Right swapped; every other key as it is.
inline VstKeyCode mirroredArrows(const VstKeyCode& keyCode)
{
    VstKeyCode turned = keyCode;
    if (keyCode.virt == VKEY_LEFT)
        turned.virt = VKEY_RIGHT;
    else if (keyCode.virt == VKEY_RIGHT)
        turned.virt = VKEY_LEFT;
    return turned;
}

} // namespace VSTGUI
