// HostPlugFrame: the host's side of a plug-in's editor view. It is the view's IPlugFrame (size
// requests are recorded and granted: the view hears onSize with the new size, and the host's
// window may follow through `onResize`) and, unless made without one, the Linux run loop a host
// offers through that frame's queryInterface (Linux::IRunLoop): descriptor handlers and timers are
// recorded while registered, holding a reference each, and served by `runFor` / `runUntil`
// (poll on the descriptors, timers when due), as a host's UI loop serves them.
// Owned by the host (the test) by value; the plug-in holds references only while its view is
// attached. Main thread.
#pragma once

#include "HostOwnedUnknown.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace VST3Host {

class HostPlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
public:
    explicit HostPlugFrame(bool offerRunLoop = true) : offersRunLoop(offerRunLoop) {}
    virtual ~HostPlugFrame();
    HostPlugFrame(const HostPlugFrame&) = delete;
    HostPlugFrame& operator=(const HostPlugFrame&) = delete;

    // --- IPlugFrame ---
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) SMTG_OVERRIDE;

    // --- Linux::IRunLoop ---
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) SMTG_OVERRIDE;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    VST3HOST_OWNED_REFCOUNT

    // Serves the registered handlers for about ms milliseconds.
    void runFor(int ms);
    // Serves them until done() holds or timeoutMs have passed; answers done().
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000);

    std::size_t eventHandlerCount() const { return eventHandlers.size(); }
    std::size_t timerCount() const { return timers.size(); }
    // Every registration ever made (handlers and timers), also those since removed.
    std::size_t registrationsMade() const { return made; }

    // The sizes the view asked for, in order.
    std::vector<Steinberg::ViewRect> resizes;
    // Called after a granted resize, as a host resizes its window.
    std::function<void(const Steinberg::ViewRect&)> onResize;

private:
    using Clock = std::chrono::steady_clock;
    struct EventHandler {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        Clock::duration interval;
        Clock::time_point due;
    };

    // One pass: waits up to maxWaitMs for a descriptor or the next timer, then calls what is due.
    void serve(int maxWaitMs);
    bool isRegistered(Steinberg::Linux::IEventHandler* handler) const;
    bool isRegistered(Steinberg::Linux::ITimerHandler* handler) const;

    bool offersRunLoop;
    std::vector<EventHandler> eventHandlers;
    std::vector<Timer> timers;
    std::size_t made = 0;
};

}  // namespace VST3Host
