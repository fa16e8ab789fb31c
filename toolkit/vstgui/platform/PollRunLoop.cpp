// The toolkit's own run loop; see PollRunLoop.h.
#include "PollRunLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace VSTGUI {

bool PollRunLoop::registerEventHandler(int fd, IEventHandler* handler)
{
    if (fd < 0 || !handler)
        return false;
    // The id names this registration, not the handler, so serveEvents can tell a handler
    // registered anew during a round from the one that was polled.
    eventHandlers.push_back({nextId++, fd, handler});
    return true;
}

bool PollRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    const auto before = eventHandlers.size();
    eventHandlers.erase(std::remove_if(eventHandlers.begin(), eventHandlers.end(),
                                       [handler](const EventRegistration& r) { return r.handler == handler; }),
                        eventHandlers.end());
    return eventHandlers.size() != before;
}

bool PollRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler)
{
    if (!handler)
        return false;
    // Clamped to 1..INT_MAX milliseconds, so 0 becomes 1; the first tick comes one full interval
    // from now.
    const auto interval = std::chrono::milliseconds(std::max<uint64_t>(1, std::min<uint64_t>(intervalMs, INT_MAX)));
    timers.push_back({nextId++, handler, interval, Clock::now() + interval});
    return true;
}

bool PollRunLoop::unregisterTimer(ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [handler](const TimerRegistration& r) { return r.handler == handler; }),
                 timers.end());
    return timers.size() != before;
}

int PollRunLoop::millisecondsToNextTimer(Clock::time_point now) const
{
    // A negative timeout makes poll wait without limit, which is right when only descriptors can
    // wake it.
    if (timers.empty())
        return -1;
    auto next = timers.front().due;
    for (const auto& timer : timers)
        next = std::min(next, timer.due);
    if (next <= now)
        return 0;
    // Rounded up: waking a little early would only poll again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, INT_MAX));
}

bool PollRunLoop::runOnce(int timeoutMs)
{
    if (!hasRegistrations())
        return false;
    int wait = millisecondsToNextTimer(Clock::now());
    // The shorter wait wins, with -1 standing for no timer: a timer due in 40 ms and a timeout of
    // 10 give 10, and no timer with a timeout of 10 also gives 10.
    if (timeoutMs >= 0)
        wait = wait < 0 ? timeoutMs : std::min(wait, timeoutMs);

    std::vector<pollfd> fds;
    fds.reserve(eventHandlers.size());
    for (const auto& r : eventHandlers)
        fds.push_back({r.fd, POLLIN, 0});
    // Index i here matches index i in fds; handlers may change eventHandlers, so results are
    // looked up in this copy.
    const std::vector<EventRegistration> polled = eventHandlers;
    const int count = poll(fds.data(), fds.size(), wait);
    if (count > 0) {
        std::vector<EventRegistration> ready;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
                ready.push_back(polled[i]);
        serveEvents(ready);
    } else if (count < 0 && errno != EINTR) {
        // Ends run() too. An interrupted wait (EINTR) is no failure and goes on to the timers.
        return false;
    }
    serveTimers();
    return true;
}

void PollRunLoop::serveEvents(const std::vector<EventRegistration>& ready)
{
    for (const auto& r : ready) {
        // A handler called earlier may have unregistered this one.
        const bool stillRegistered = std::any_of(eventHandlers.begin(), eventHandlers.end(),
                                                 [&r](const EventRegistration& e) { return e.id == r.id; });
        if (stillRegistered)
            r.handler->onEvent(r.fd);
    }
}

void PollRunLoop::serveTimers()
{
    // One reading of the clock serves the whole round, and ids are gathered first because onTimer
    // may add or remove timers.
    const auto now = Clock::now();
    std::vector<uint64_t> due;
    for (const auto& timer : timers)
        if (timer.due <= now)
            due.push_back(timer.id);
    for (const uint64_t id : due) {
        auto it = std::find_if(timers.begin(), timers.end(), [id](const TimerRegistration& t) { return t.id == id; });
        if (it == timers.end())
            continue;
        // Moved on before the call, since onTimer may change the list and invalidate the iterator.
        // With due 100 and interval 16, now 105 gives 116 and keeps the beat; now 150 leaves 116
        // in the past, so the next is 166.
        it->due += it->interval;
        if (it->due <= now)
            it->due = now + it->interval;
        ITimerHandler* handler = it->handler;
        handler->onTimer();
    }
}

void PollRunLoop::run()
{
    // A quit() made before run() is forgotten here; one made by a handler takes effect once the
    // current round has ended.
    quitRequested = false;
    while (!quitRequested && runOnce(-1)) {
    }
    quitRequested = false;
}

} // namespace VSTGUI
