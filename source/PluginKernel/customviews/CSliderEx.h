// CVerticalSliderEx and CHorizontalSliderEx: the framework's bitmap sliders. They drag as the
// library sliders do; a click with exactly the default-value modifier sets the default value
// (as one edit, told to the listener when it changes), and a release always ends the gesture.
// Owned by their parent view; UI thread.
#pragma once

#include "vstgui/controls/CSlider.h"

namespace VSTGUI {

// The behaviour both orientations share, on the library slider of either orientation.
template <class Slider>
class CSliderEx : public Slider {
public:
    CSliderEx(const CRect& size, IControlListener* listener, int32_t tag, int32_t iMinPos, int32_t iMaxPos,
              CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style)
        : Slider(size, listener, tag, iMinPos, iMaxPos, handle, background, offset, style)
    {
    }

    bool checkDefaultValue(const CButtonState& buttons) override
    {
        if (!buttons.isLeftButton() || buttons.getModifierState() != CControl::kDefaultValueModifier)
            return false;
        if (this->getDefaultValue() != this->getValue()) {
            this->beginEdit();
            this->setValue(this->getDefaultValue());
            this->valueChanged();
            this->endEdit();
        }
        return true;
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        return Slider::onMouseDown(where, buttons);
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        return Slider::onMouseMoved(where, buttons);
    }
    CMouseEventResult onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) override
    {
        this->endEdit();
        return kMouseEventHandled;
    }
};

class CVerticalSliderEx : public CSliderEx<CVerticalSlider> {
public:
    using CSliderEx::CSliderEx;
};

class CHorizontalSliderEx : public CSliderEx<CHorizontalSlider> {
public:
    using CSliderEx::CSliderEx;
};

} // namespace VSTGUI
