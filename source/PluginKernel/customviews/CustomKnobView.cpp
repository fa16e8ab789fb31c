// CustomKnobView; see CustomKnobView.h.
#include "CustomKnobView.h"

namespace VSTGUI {

// Splits message handling between two calls that share only the queue: one answers the sender and
// stores a small copy, the other drains the copies and touches the view.
CustomKnobView::CustomKnobView(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                               CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool /*unused*/)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset)
{
}

void CustomKnobView::sendMessage(void* data)
{
    // The cast is unchecked: the caller must pass a KnobViewMessage.
    auto* message = static_cast<KnobViewMessage*>(data);
    if (!message)
        return;
    if (message->messageCode == KnobViewMessage::kGreetingRequest && message->requestText == "Hello There!") {
        message->replyText = "I'm Here!!";
        message->replyView = this;
    }
    // Greetings are queued too and use up a slot, though the drain ignores them.
    messages.push(QueuedMessage{message->messageCode, message->value});
}

void CustomKnobView::updateView()
{
    QueuedMessage message;
    // With several alphas waiting, the last one sent wins.
    while (messages.pop(message)) {
        if (message.messageCode == KnobViewMessage::kSetAlpha)
            setAlphaValue(static_cast<float>(message.value));
    }
    invalid();
}

} // namespace VSTGUI
