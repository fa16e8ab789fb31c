// CustomTextLabel; see CustomTextLabel.h.
#include "CustomTextLabel.h"

#include "DynamicViewMessage.h"

namespace VSTGUI {

// Replaces the label's text on request and imposes its own alignment at draw time.
CustomTextLabel::CustomTextLabel(const CRect& size, const std::string& text, CBitmap* background, int32_t style)
    : CTextLabel(size, text, background, style)
{
}

void CustomTextLabel::draw(CDrawContext* context)
{
    // Set again before each draw, because the inherited alignment can be changed by others in
    // between and the base class draws with that one.
    setHoriAlign(horizontalAlign);
    CTextLabel::draw(context);
}

void CustomTextLabel::sendMessage(void* data)
{
    const auto* message = static_cast<const DynamicViewMessage*>(data);
    if (message && message->messageCode == DynamicViewMessage::kReplaceLabelText)
        setText(message->labelText);
}

} // namespace VSTGUI
