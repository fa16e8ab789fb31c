// CTextLabel; see CTextLabel.h.
#include "CTextLabel.h"

namespace VSTGUI {

// Supplies a stored string as the display text in place of the value; the public constructor
// delegates with no listener and tag -1.
CTextLabel::CTextLabel(const CRect& size, const std::string& labelText, CBitmap* background, int32_t style)
    : CTextLabel(size, nullptr, -1, labelText, background, style)
{
}

CTextLabel::CTextLabel(const CRect& size, IControlListener* listener, int32_t tag, const std::string& labelText,
                       CBitmap* background, int32_t style)
    : CParamDisplay(size, listener, tag, background, style), text(labelText)
{
}

void CTextLabel::setText(const std::string& newText)
{
    // An unchanged text causes no redraw.
    if (newText == text)
        return;
    text = newText;
    setDirty();
}

} // namespace VSTGUI
