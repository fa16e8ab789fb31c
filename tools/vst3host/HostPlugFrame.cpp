// HostPlugFrame; see HostPlugFrame.h.
#include "HostPlugFrame.h"

#include <poll.h>

#include <algorithm>

using namespace Steinberg;

namespace VST3Host {

HostPlugFrame::~HostPlugFrame() = default;

// The grant happens inside the call: onResize and the view's onSize have both run by the time the
// view gets its answer.
tresult PLUGIN_API HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    resizes.push_back(*newSize);
    // A host grants the size: its window changes, then the view hears of it.
    ViewRect granted = *newSize;
    if (onResize)
        onResize(granted);
    view->onSize(&granted);
    return kResultTrue;
}

tresult PLUGIN_API HostPlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    // One handler may watch several descriptors, with an entry for each. Registered for
    // descriptors 5 and 7 it counts twice, and a single unregisterEventHandler removes both
    // entries.
    eventHandlers.push_back({handler, fd});
    ++made;
    return kResultTrue;
}

tresult PLUGIN_API HostPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = eventHandlers.size();
    eventHandlers.erase(std::remove_if(eventHandlers.begin(), eventHandlers.end(),
                                       [handler](const EventHandler& e) { return e.handler.get() == handler; }),
                        eventHandlers.end());
    return eventHandlers.size() != before ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API HostPlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would be due in every pass, so serve would never wait.
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const Clock::duration interval = std::chrono::milliseconds(milliseconds);
    // The first call comes one full interval after registration, not in the next pass.
    timers.push_back({handler, interval, Clock::now() + interval});
    ++made;
    return kResultTrue;
}

tresult PLUGIN_API HostPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [handler](const Timer& t) { return t.handler.get() == handler; }),
                 timers.end());
    return timers.size() != before ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API HostPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // Both base interfaces derive from FUnknown, so a request for it is answered through
    // IPlugFrame, which gives callers one stable identity pointer.
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        addRef();
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    // A frame made without a run loop answers kNoInterface here, so a test can play a host that
    // has none.
    if (offersRunLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        addRef();
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

bool HostPlugFrame::isRegistered(Linux::IEventHandler* handler) const
{
    return std::any_of(eventHandlers.begin(), eventHandlers.end(),
                       [handler](const EventHandler& e) { return e.handler.get() == handler; });
}

bool HostPlugFrame::isRegistered(Linux::ITimerHandler* handler) const
{
    return std::any_of(timers.begin(), timers.end(), [handler](const Timer& t) { return t.handler.get() == handler; });
}

void HostPlugFrame::serve(int maxWaitMs)
{
    const Clock::time_point now = Clock::now();
    int wait = maxWaitMs;
    for (const Timer& timer : timers) {
        const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now).count();
        // The wait shrinks to the nearest timer: with maxWaitMs 10 and a timer due in 3.7 ms it is
        // 3, and an overdue timer makes it 0. As the cast rounds down, poll can return just before
        // the timer is due; a later pass then calls it.
        wait = std::max(0, std::min<int>(wait, static_cast<int>(untilDue)));
    }
    std::vector<pollfd> fds;
    // Entry i of fds belongs to entry i of eventHandlers; the dispatch below relies on this shared
    // order.
    for (const EventHandler& e : eventHandlers)
        fds.push_back({e.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), wait);

    // Copies: a handler may register or unregister handlers, itself included, while it runs.
    const std::vector<EventHandler> handlers = eventHandlers;
    // The copies hold references, so a handler outlives its own unregistering, and isRegistered
    // skips one that an earlier handler in this pass has removed. Hang-up and error count as ready
    // too, so that the handler hears of a closed descriptor.
    for (size_t i = 0; i < fds.size() && i < handlers.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && isRegistered(handlers[i].handler.get()))
            handlers[i].handler->onFDIsSet(handlers[i].fd);

    const Clock::time_point after = Clock::now();
    // Due handlers are gathered before any is called, because onTimer may register or unregister
    // timers and so invalidate a loop over them.
    std::vector<IPtr<Linux::ITimerHandler>> due;
    for (Timer& timer : timers) {
        if (timer.due <= after) {
            due.push_back(timer.handler);
            // Counted from now, not from the missed time: a 10 ms timer served 35 ms late is
            // called once, not several times to catch up.
            timer.due = after + timer.interval;
        }
    }
    for (const auto& handler : due)
        if (isRegistered(handler.get()))
            handler->onTimer();
}

void HostPlugFrame::runFor(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    // The extra millisecond makes up for the rounding down: with 0.4 ms left the wait would be 0
    // and the loop would spin until the end.
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now())
        serve(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1);
}

bool HostPlugFrame::runUntil(const std::function<bool()>& done, int timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is tested before the first pass, so a condition that already holds serves nothing.
    // The short waits let a change that wakes no descriptor be noticed within about 10 ms.
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        serve(10);
    }
    return true;
}

}  // namespace VST3Host
