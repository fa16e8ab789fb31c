// CTextButton: a drawn button: a round rectangle filled with a gradient and framed, an optional
// icon and a title. Kick style is momentary (as CKickButton); on/off style toggles when the press
// is released inside, showing the new state while the pointer stays inside. It is drawn
// highlighted while its value is in the upper half of its range. Holds one reference to each
// font, gradient and icon it is given. UI thread only.
#pragma once

#include "../base/CColor.h"
#include "../drawing/CDrawContext.h"
#include "../drawing/CGradient.h"
#include "../resources/CFontDesc.h"
#include "CControl.h"

#include <string>

namespace VSTGUI {

class CTextButton : public CControl {
public:
    enum Style : int32_t { kKickStyle = 0, kOnOffStyle = 1 };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                const std::string& title = "", Style style = kKickStyle);

    void setTitle(const std::string& newTitle);
    const std::string& getTitle() const { return title; }
    void setStyle(Style newStyle) { style = newStyle; }
    Style getStyle() const { return style; }
    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font; }
    void setTextColor(const CColor& color);
    CColor getTextColor() const { return textColor; }
    void setTextColorHighlighted(const CColor& color);
    CColor getTextColorHighlighted() const { return textColorHighlighted; }
    void setGradient(CGradient* gradient);
    CGradient* getGradient() const { return gradient; }
    void setGradientHighlighted(CGradient* gradient);
    CGradient* getGradientHighlighted() const { return gradientHighlighted; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor; }
    void setFrameColorHighlighted(const CColor& color);
    CColor getFrameColorHighlighted() const { return frameColorHighlighted; }
    // A negative width draws a hairline.
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setRoundRadius(CCoord radius);
    CCoord getRoundRadius() const { return roundRadius; }
    void setIcon(CBitmap* bitmap);
    CBitmap* getIcon() const { return icon; }
    void setIconHighlighted(CBitmap* bitmap);
    CBitmap* getIconHighlighted() const { return iconHighlighted; }
    void setTextAlignment(CHoriTxtAlign align);
    CHoriTxtAlign getTextAlignment() const { return textAlignment; }

    bool isHighlighted() const { return getValue() > getMin() + getRange() / 2; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

protected:
    float entryValue{0};

private:
    std::string title;
    Style style;
    SharedPointer<CFontDesc> font;
    CColor textColor{kBlackCColor};
    CColor textColorHighlighted{kWhiteCColor};
    SharedPointer<CGradient> gradient;
    SharedPointer<CGradient> gradientHighlighted;
    CColor frameColor{kBlackCColor};
    CColor frameColorHighlighted{kBlackCColor};
    CCoord frameWidth{1};
    CCoord roundRadius{6};
    SharedPointer<CBitmap> icon;
    SharedPointer<CBitmap> iconHighlighted;
    CHoriTxtAlign textAlignment{kCenterText};
};

} // namespace VSTGUI
