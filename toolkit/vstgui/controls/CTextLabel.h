// CTextLabel: a display of a fixed text (not of its value). UI thread only.
#pragma once

#include "CParamDisplay.h"

#include <string>

namespace VSTGUI {

class CTextLabel : public CParamDisplay {
public:
    CTextLabel(const CRect& size, const std::string& text = "", CBitmap* background = nullptr, int32_t style = 0);

    virtual void setText(const std::string& newText);
    const std::string& getText() const { return text; }
    std::string getDisplayText() const override { return text; }

protected:
    CTextLabel(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text,
               CBitmap* background, int32_t style);

private:
    std::string text;
};

} // namespace VSTGUI
