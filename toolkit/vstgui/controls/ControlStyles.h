// Orientation and origin style bits shared by sliders and meters (a slider's origin is where its
// minimum lies). Values only.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CControlStyle : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
};

} // namespace VSTGUI
