// CustomKnobView: a bitmap knob (the library knob's drawing and gestures) that the plug-in can
// also drive with messages (KnobViewMessage): sendMessage answers a greeting at once and queues
// the message; updateView, at the editor's timer tick, applies the queued alpha changes in order
// and redraws. The queue has room for 32 messages: one more before the next tick is dropped.
// Owned by its parent view; the queue is the view's.
//
// Threads: sendMessage from one thread at a time, which may be the plug-in's processing thread
// (it takes no lock and allocates nothing); everything else on the UI thread.
#pragma once

#include "GUIInterfaces.h"
#include "KnobViewMessage.h"
#include "SPSCQueue.h"

#include "vstgui/controls/CAnimKnob.h"

namespace VSTGUI {

class CustomKnobView : public CAnimKnob, public ICustomView {
public:
    static constexpr size_t kQueueCapacity = 32;

    // The trailing flag is not used.
    CustomKnobView(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                   CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                   bool unused = false);

    // ICustomView
    void updateView() override;
    void pushDataValue(double) override {}
    // data: a KnobViewMessage (null is ignored).
    void sendMessage(void* data) override;

    // Messages sent but dropped because the queue was full.
    uint64_t droppedMessages() const { return messages.droppedCount(); }

private:
    // What the knob keeps of a message: it never reads the texts again, and copying them could
    // allocate on the sender's thread.
    struct QueuedMessage {
        uint32_t messageCode = 0;
        double value = 0;
    };
    SPSCQueue<QueuedMessage> messages{kQueueCapacity};
};

} // namespace VSTGUI
