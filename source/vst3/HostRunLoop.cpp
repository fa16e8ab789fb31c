// HostRunLoop; see HostRunLoop.h.
#include "HostRunLoop.h"

#include "base/source/fobject.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {
namespace Korvo {

// What the host calls: forwards to the toolkit's handler until that is unregistered (the host
// may keep the forwarder a little longer, and may even call it once more in the dispatch under way).
class HostRunLoop::EventForwarder : public FObject, public Linux::IEventHandler {
public:
    explicit EventForwarder(VSTGUI::IEventHandler* handler) : handler(handler) {}
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) SMTG_OVERRIDE
    {
        // Null once the toolkit has unregistered; a late call from the host then does nothing.
        if (handler)
            handler->onEvent(fd);
    }

    // Not owned. HostRunLoop clears it before it drops its own reference to the forwarder.
    VSTGUI::IEventHandler* handler;

    OBJ_METHODS(EventForwarder, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Linux::IEventHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

// The timer counterpart of EventForwarder, with the same rule: clearing the handler silences it
// while the host may still hold a reference.
class HostRunLoop::TimerForwarder : public FObject, public Linux::ITimerHandler {
public:
    explicit TimerForwarder(VSTGUI::ITimerHandler* handler) : handler(handler) {}
    void PLUGIN_API onTimer() SMTG_OVERRIDE
    {
        if (handler)
            handler->onTimer();
    }

    VSTGUI::ITimerHandler* handler;

    OBJ_METHODS(TimerForwarder, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Linux::ITimerHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

HostRunLoop::HostRunLoop(Linux::IRunLoop* hostLoop) : host(hostLoop) {}

// After an explicit detach both maps are empty, so this second call has nothing left to
// unregister.
HostRunLoop::~HostRunLoop() { detach(); }

bool HostRunLoop::registerEventHandler(int fd, VSTGUI::IEventHandler* handler)
{
    if (!host || !handler)
        return false;
    // The new object starts with one reference, which belongs to the map entry once registration
    // succeeds and is released in unregisterEventHandler.
    auto* forwarder = new EventForwarder(handler);
    if (host->registerEventHandler(forwarder, fd) != kResultOk) {
        // Cleared before the release, in case the host kept a reference despite refusing the
        // registration.
        forwarder->handler = nullptr;
        forwarder->release();
        return false;
    }
    // A multimap, because one handler may watch several descriptors, each through its own
    // forwarder.
    eventHandlers.emplace(handler, forwarder);
    return true;
}

bool HostRunLoop::unregisterEventHandler(VSTGUI::IEventHandler* handler)
{
    // Removes every descriptor registered for this handler, not just one; returns false if there
    // was none.
    const auto range = eventHandlers.equal_range(handler);
    if (range.first == range.second)
        return false;
    for (auto it = range.first; it != range.second; ++it) {
        EventForwarder* forwarder = it->second;
        // Silence the forwarder first, so that a call arriving while the host unregisters it no
        // longer reaches the toolkit's handler.
        forwarder->handler = nullptr;
        if (host)
            host->unregisterEventHandler(forwarder);
        // Drops the map's reference; the forwarder lives on for as long as the host holds one of
        // its own.
        forwarder->release();
    }
    eventHandlers.erase(range.first, range.second);
    return true;
}

bool HostRunLoop::registerTimer(uint64_t intervalMs, VSTGUI::ITimerHandler* handler)
{
    if (!host || !handler)
        return false;
    auto* forwarder = new TimerForwarder(handler);
    // An interval of 0 is raised to 1 ms, so the host is never asked for a timer without a period.
    if (host->registerTimer(forwarder, std::max<uint64_t>(intervalMs, 1)) != kResultOk) {
        forwarder->handler = nullptr;
        forwarder->release();
        return false;
    }
    timers.emplace(handler, forwarder);
    return true;
}

bool HostRunLoop::unregisterTimer(VSTGUI::ITimerHandler* handler)
{
    // As with events, all timers of this handler go together.
    const auto range = timers.equal_range(handler);
    if (range.first == range.second)
        return false;
    for (auto it = range.first; it != range.second; ++it) {
        TimerForwarder* forwarder = it->second;
        forwarder->handler = nullptr;
        if (host)
            host->unregisterTimer(forwarder);
        forwarder->release();
    }
    timers.erase(range.first, range.second);
    return true;
}

void HostRunLoop::detach()
{
    // Each pass erases all entries of the first key, so the loop ends. The key is passed by value
    // and stays usable after its entry is erased.
    while (!eventHandlers.empty())
        unregisterEventHandler(eventHandlers.begin()->first);
    while (!timers.empty())
        unregisterTimer(timers.begin()->first);
    // Must come last: the unregister calls above need the host. From here on both register methods
    // return false.
    host = nullptr;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
