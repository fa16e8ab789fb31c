// The toolkit's own run loop (descriptors, timers, changes made from inside handlers) and
// CVSTGUITimer on whichever loop is current, a host's included.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace VSTGUI {
namespace {

using testing::CurrentRunLoopScope;
using testing::RecordingRunLoop;

struct CallbackTimer : ITimerHandler {
    std::function<void()> action;
    int calls{0};
    void onTimer() override
    {
        // The count goes up before the action runs, so an action can compare calls with the number
        // of the call it is in.
        ++calls;
        if (action)
            action();
    }
};

struct CallbackEvents : IEventHandler {
    std::function<void(int)> action;
    int calls{0};
    void onEvent(int fd) override
    {
        ++calls;
        if (action)
            action(fd);
    }
};

// fds[0] is the end to read and to register with a loop, and fds[1] the end to write. Both are
// closed with the object.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe()
    {
        close(fds[0]);
        close(fds[1]);
    }
    // The member's name hides the system call, so the call needs the leading colons.
    void write(char c) { EXPECT_EQ(::write(fds[1], &c, 1), 1); }
    char read()
    {
        char c = 0;
        EXPECT_EQ(::read(fds[0], &c, 1), 1);
        return c;
    }
    int fds[2];
};

TEST(PollRunLoop, ServesReadableDescriptorsAndDueTimersOnly)
{
    PollRunLoop loop;
    EXPECT_FALSE(loop.runOnce(1000)) << "nothing registered: answers at once";
    Pipe quiet, busy;
    CallbackEvents quietHandler, busyHandler;
    // The byte has to be taken out. A descriptor with unread data stays readable, and the next
    // pass would call the handler again.
    busyHandler.action = [&busy](int) { busy.read(); };
    CallbackTimer slow;
    loop.registerEventHandler(quiet.fds[0], &quietHandler);
    loop.registerEventHandler(busy.fds[0], &busyHandler);
    loop.registerTimer(60000, &slow);
    busy.write('x');
    // A timeout of 0 looks once without waiting, which is enough because the byte is already in
    // the pipe.
    EXPECT_TRUE(loop.runOnce(0));
    EXPECT_EQ(busyHandler.calls, 1);
    EXPECT_EQ(quietHandler.calls, 0);
    EXPECT_EQ(slow.calls, 0) << "not due for a minute";
    loop.runOnce(0);
    EXPECT_EQ(busyHandler.calls, 1) << "drained: not readable any more";
}

TEST(PollRunLoop, TimersRepeatUntilUnregisteredAndRunStopsWhenNothingIsLeft)
{
    PollRunLoop loop;
    CallbackTimer fast, other;
    // The timer removes itself from inside its own handler, and exactly three calls show that the
    // removal holds.
    fast.action = [&] {
        if (fast.calls == 3)
            loop.unregisterTimer(&fast);
    };
    // This one leaves only after the fast timer has gone. Then nothing is registered, and that is
    // what lets run return.
    other.action = [&] {
        if (fast.calls >= 3)
            loop.unregisterTimer(&other);
    };
    loop.registerTimer(1, &fast);
    loop.registerTimer(2, &other);
    loop.run();
    EXPECT_EQ(fast.calls, 3);
    EXPECT_GE(other.calls, 1);
    EXPECT_FALSE(loop.hasRegistrations());
}

TEST(PollRunLoop, HandlersUnregisteredByAnEarlierHandlerAreNotCalled)
{
    PollRunLoop loop;
    Pipe first, second;
    CallbackEvents a, b;
    // Both pipes are readable in the same pass. The first handler removes the second one, which
    // must then be passed over although its descriptor was found ready.
    a.action = [&](int) {
        first.read();
        loop.unregisterEventHandler(&b);
    };
    b.action = [&](int) { second.read(); };
    loop.registerEventHandler(first.fds[0], &a);
    loop.registerEventHandler(second.fds[0], &b);
    first.write('1');
    second.write('2');
    loop.runOnce(0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
}

TEST(PollRunLoop, QuitEndsRunFromAHandler)
{
    PollRunLoop loop;
    CallbackTimer timer;
    // The timer stays registered, so only quit can end this run.
    timer.action = [&] {
        if (timer.calls == 2)
            loop.quit();
    };
    loop.registerTimer(1, &timer);
    loop.run();
    EXPECT_EQ(timer.calls, 2);
    EXPECT_TRUE(loop.hasRegistrations()) << "quit leaves the registrations as they are";
    // The timer is destroyed before the loop, so it is taken out first and the loop keeps no
    // pointer to it.
    loop.unregisterTimer(&timer);
}

// Keeps the sender of each timer message, so a test can check both how often it was told and by
// which timer.
struct TimerTarget : CBaseObject {
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        if (message == CVSTGUITimer::kMsgTimer)
            senders.push_back(sender);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
};

TEST(CVSTGUITimer, RunsOnTheHostLoopThatWasCurrentWhenItStarted)
{
    auto host = makeOwned<RecordingRunLoop>();
    TimerTarget target;
    auto timer = makeOwned<CVSTGUITimer>(&target, 100);
    {
        CurrentRunLoopScope scope(host);
        EXPECT_TRUE(host->timers.empty()) << "made stopped";
        // Changed while the timer is stopped, the interval is simply the one used at the next
        // start: 50 instead of 100.
        timer->setFireTime(50);
        ASSERT_TRUE(timer->start());
        ASSERT_EQ(host->timers.size(), 1u);
        EXPECT_EQ(host->timers[0].second, 50u);
        // The recording loop fires by hand, so the test does not have to wait for real time to
        // pass.
        host->fireTimers();
        host->fireTimers();
        EXPECT_EQ(target.senders, (std::vector<CBaseObject*>{timer.get(), timer.get()}));
    }
    // The current loop is the toolkit's own again; the started timer stays where it is.
    timer->setFireTime(20);
    // A new interval on a running timer must not leave a second registration behind: there is
    // still one, now at 20.
    ASSERT_EQ(host->timers.size(), 1u);
    EXPECT_EQ(host->timers[0].second, 20u);
    EXPECT_TRUE(timer->stop());
    EXPECT_TRUE(host->timers.empty());
    EXPECT_FALSE(timer->isRunning());
    timer->start();
    EXPECT_TRUE(host->timers.empty()) << "started again on the toolkit's own loop";
    timer->stop();
    // Started on a loop named by the caller (a frame's), whatever is current.
    ASSERT_TRUE(timer->start(host));
    EXPECT_EQ(host->timers.size(), 1u);
    timer->stop();
    // A null loop is refused and does not fall back to the current one.
    EXPECT_FALSE(timer->start(nullptr));
}

TEST(CVSTGUITimer, TargetMayReleaseTheTimerWhenTold)
{
    auto host = makeOwned<RecordingRunLoop>();
    CurrentRunLoopScope scope(host);
    struct Owner : CBaseObject {
        // The last argument starts the timer at once, which is why the host already holds one
        // before anything else is called.
        CVSTGUITimer* timer{new CVSTGUITimer(this, 10, true)};
        CMessageResult notify(CBaseObject*, IdStringPtr) override
        {
            // The owner gives up its reference while the timer is still in the middle of telling
            // it, so the timer must get through its own release. Clearing the pointer keeps a
            // second message from releasing it again.
            if (timer) {
                timer->forget();
                timer = nullptr;
            }
            return kMessageNotified;
        }
    } owner;
    ASSERT_EQ(host->timers.size(), 1u);
    host->fireTimers();
    EXPECT_EQ(owner.timer, nullptr);
    EXPECT_TRUE(host->timers.empty()) << "a released timer stops";
}

TEST(CVSTGUITimer, CallbackTimerOnTheToolkitsOwnLoop)
{
    int calls = 0;
    // The callback is handed its own timer and stops it on the third call. The wait below ends on
    // that stop, and the count must then be exactly 3.
    auto timer = makeOwned<CVSTGUITimer>([&calls](CVSTGUITimer* t) {
        if (++calls == 3)
            t->stop();
    }, 1);
    EXPECT_TRUE(timer->isRunning()) << "a callback timer starts at once";
    EXPECT_TRUE(testing::runOwnLoopUntil([&] { return !timer->isRunning(); }));
    EXPECT_EQ(calls, 3);
}

} // namespace
} // namespace VSTGUI
