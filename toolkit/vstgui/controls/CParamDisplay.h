// CParamDisplay: the common base of the controls that show a text in a box (labels, text edits,
// option menus) and of the XY pad: font, font colour, background and frame colours, frame width,
// round-rect radius, text alignment and inset, and style bits. It draws its background (unless
// transparent), its frame and the text that getDisplayText answers (the value by default).
// Holds one reference to its font. UI thread only.
#pragma once

#include "../base/CColor.h"
#include "../drawing/CDrawContext.h"
#include "../resources/CFontDesc.h"
#include "CControl.h"

#include <string>

namespace VSTGUI {

enum CParamDisplayStyle : int32_t {
    kNoTextStyle = 1 << 3,
    kNoDrawStyle = 1 << 4,
    kRoundRectStyle = 1 << 5,
    kNoFrame = 1 << 6,
};

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background, int32_t style);

    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font; }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth; }
    void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    void setTextInset(const CPoint& inset);
    const CPoint& getTextInset() const { return textInset; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    void setAntialias(bool state) { antialias = state; }
    bool getAntialias() const { return antialias; }

    // The text shown; the value with two decimals unless a subclass says otherwise.
    virtual std::string getDisplayText() const;

    void draw(CDrawContext* context) override;

protected:
    void drawBack(CDrawContext* context);
    void drawFrame(CDrawContext* context);
    // Draws text inside the view inset by the text inset, with the display's font and alignment.
    void drawText(CDrawContext* context, const std::string& text);
    CRect getTextRect() const;
    void addBoxOutline(CGraphicsPath& path) const;

private:
    SharedPointer<CFontDesc> font;
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CCoord frameWidth{1};
    CCoord roundRectRadius{6};
    CHoriTxtAlign horiTxtAlign{kCenterText};
    CPoint textInset;
    int32_t style;
    bool antialias{true};
};

} // namespace VSTGUI
