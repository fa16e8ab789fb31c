// SPSCQueue: order, a full queue dropping the newest value and saying so, reuse of its slots
// without allocating; and, under ThreadSanitizer (the Concurrency tests), a real producer thread
// beside the UI side draining on its timer.
#include "AllocationWatch.h"
#include "CustomKnobView.h"
#include "CustomViewController.h"
#include "SPSCQueue.h"
#include "ToolkitTestSupport.h"
#include "WaveView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(SPSCQueue, KeepsOrderAndDropsTheNewestWhenFull)
{
    SPSCQueue<int> queue(3);
    EXPECT_EQ(queue.capacity(), 3u);
    EXPECT_TRUE(queue.empty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(4)); // full: 4 is dropped, 1..3 stay
    EXPECT_FALSE(queue.push(5));
    EXPECT_EQ(queue.droppedCount(), 2u);
    int value = 0;
    std::vector<int> taken;
    while (queue.pop(value))
        taken.push_back(value);
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.pop(value));
    EXPECT_EQ(value, 3); // untouched by a pop of an empty queue
    // After draining there is room again, across the wrap of the slots.
    EXPECT_TRUE(queue.push(6));
    EXPECT_TRUE(queue.pop(value));
    EXPECT_EQ(value, 6);
    SPSCQueue<int> none(0); // a capacity of 0 still holds one value
    EXPECT_EQ(none.capacity(), 1u);
    EXPECT_TRUE(none.push(1));
    EXPECT_FALSE(none.push(2));
}

TEST(SPSCQueue, PushAndPopNeverAllocate)
{
    SPSCQueue<double> queue(16);
    AllocationWatch watch;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 20; ++i) // four of each round find the queue full
            queue.push(i);
        double value;
        while (queue.pop(value)) {
        }
    }
    EXPECT_EQ(watch.allocations(), 0L);
    EXPECT_EQ(queue.droppedCount(), 400u);
}

TEST(SPSCQueue, TheViewsProducerSidesNeverAllocate)
{
    VSTGUI::testing::OffscreenEditor editor(100, 40);
    auto* wave = editor.add(new VSTGUI::WaveView(VSTGUI::CRect(0, 0, 100, 40), nullptr, -1));
    auto* knob = editor.add(new VSTGUI::CustomKnobView(VSTGUI::CRect(0, 0, 40, 40), nullptr, 1, 4, 40, nullptr));
    CustomViewController waveHandle(wave);
    CustomViewController knobHandle(knob);
    KnobViewMessage greeting;
    greeting.messageCode = KnobViewMessage::kGreetingRequest;
    greeting.requestText = "Hello There!";
    KnobViewMessage alpha;
    alpha.messageCode = KnobViewMessage::kSetAlpha;
    AllocationWatch watch;
    for (int i = 0; i < 5000; ++i) // past the queue's capacity: the rest are dropped
        waveHandle.pushDataValue(i * 0.0001);
    for (int i = 0; i < 40; ++i)
        knobHandle.sendMessage(i % 2 ? &alpha : &greeting);
    watch.stop();
    EXPECT_EQ(watch.allocations(), 0L);
    EXPECT_EQ(wave->droppedValues(), 5000u - VSTGUI::WaveView::kQueueCapacity);
    EXPECT_EQ(knob->droppedMessages(), 40u - VSTGUI::CustomKnobView::kQueueCapacity);
    EXPECT_EQ(greeting.replyText, "I'm Here!!");
}

// A value that is torn if its two halves disagree.
struct Stamped {
    uint64_t sequence = 0;
    uint64_t check = ~uint64_t{0};
};

TEST(Concurrency, QueueCarriesAMillionValuesFromAProducerThreadToTheUITimer)
{
    constexpr uint64_t kValues = 1000000;
    SPSCQueue<Stamped> queue(4096);
    std::atomic<bool> producerDone{false};
    std::atomic<uint64_t> refusals{0};

    std::thread producer([&] {
        for (uint64_t i = 0; i < kValues; ++i) {
            // A refused value is dropped by the queue; this producer offers it again so that the
            // consumer can check that every accepted value arrives.
            while (!queue.push(Stamped{i, ~i})) {
                refusals.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::yield();
            }
        }
        producerDone.store(true);
    });

    uint64_t expected = 0;
    uint64_t torn = 0;
    uint64_t outOfOrder = 0;
    auto drain = [&](VSTGUI::CVSTGUITimer*) {
        Stamped value;
        while (queue.pop(value)) {
            if (value.check != ~value.sequence)
                ++torn;
            if (value.sequence != expected)
                ++outOfOrder;
            expected = value.sequence + 1;
        }
    };
    auto timer = VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer>::adopt(new VSTGUI::CVSTGUITimer(drain, 1, true));
    const bool finished = VSTGUI::testing::runOwnLoopUntil(
        [&] { return producerDone.load() && expected == kValues; }, 120000);
    timer->stop();
    producer.join();
    drain(nullptr);
    EXPECT_TRUE(finished);
    EXPECT_EQ(expected, kValues);
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(queue.droppedCount(), refusals.load());
}

TEST(Concurrency, WaveViewFedThroughItsControllerFromAnotherThread)
{
    VSTGUI::testing::OffscreenEditor editor(100, 40);
    auto* view = editor.add(new VSTGUI::WaveView(VSTGUI::CRect(0, 0, 100, 40), nullptr, -1));
    CustomViewController controller(view);
    std::atomic<bool> producerDone{false};
    std::thread producer([&] {
        for (int i = 0; i < 200000; ++i)
            controller.pushDataValue(i % 2 ? 0.25 : -0.75); // the largest is 0.25 in every batch
        producerDone.store(true);
    });
    auto tick = [&](VSTGUI::CVSTGUITimer*) { controller.updateView(); };
    auto timer = VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer>::adopt(new VSTGUI::CVSTGUITimer(tick, 1, true));
    VSTGUI::testing::runOwnLoopUntil([&] { return producerDone.load(); }, 120000);
    timer->stop();
    producer.join();
    controller.updateView();
    controller.setCustomView(nullptr);
    controller.pushDataValue(1.0); // detached: reaches nothing
    ASSERT_EQ(view->getHistoryLength(), 100);
    for (int i = 0; i < view->getHistoryLength(); ++i) {
        const double entry = view->getHistoryEntry(i);
        EXPECT_TRUE(entry == 0 || entry == 0.25 || entry == 0.75) << i << ": " << entry;
    }
    EXPECT_TRUE(view->getWriteIndex() > 0 || view->getHistoryEntry(0) != 0);
}

} // namespace
