// PollRunLoop: the toolkit's own run loop, for programs that are not inside a host (the viewer,
// the tests). It waits with poll() for the registered file descriptors and the next timer, and
// calls their handlers; it only runs while the program runs it (runOnce, run), on the thread
// that does so. Timers that fall behind skip the missed ticks instead of firing in a burst.
// Reference counted; UI thread only.
#pragma once

#include "IRunLoop.h"

#include <chrono>
#include <vector>

namespace VSTGUI {

class PollRunLoop : public IRunLoop {
public:
    PollRunLoop() = default;
    ~PollRunLoop() override = default;
    PollRunLoop(const PollRunLoop&) = delete;
    PollRunLoop& operator=(const PollRunLoop&) = delete;

    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    // Serves what is ready, waiting at most timeoutMs for something to be (a negative timeout
    // waits for the next timer or descriptor, 0 does not wait). False at once when nothing is
    // registered.
    bool runOnce(int timeoutMs);
    // Serves until quit() is called or nothing is registered any more.
    void run();
    void quit() { quitRequested = true; }

    bool hasRegistrations() const { return !eventHandlers.empty() || !timers.empty(); }

private:
    using Clock = std::chrono::steady_clock;
    struct EventRegistration {
        uint64_t id;
        int fd;
        IEventHandler* handler;
    };
    struct TimerRegistration {
        uint64_t id;
        ITimerHandler* handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    int millisecondsToNextTimer(Clock::time_point now) const;
    void serveEvents(const std::vector<EventRegistration>& ready);
    void serveTimers();

    std::vector<EventRegistration> eventHandlers;
    std::vector<TimerRegistration> timers;
    uint64_t nextId{1};
    bool quitRequested{false};
};

} // namespace VSTGUI
