// HostRunLoop: the host's run loop (Steinberg::Linux::IRunLoop, answered by the host's
// IPlugFrame) as the editor toolkit's IRunLoop, so that the editor's window, timers and dialogs
// are served on the host's UI thread. Each toolkit handler gets one reference-counted host
// handler of its own, registered with the host and unregistered and released when the toolkit
// unregisters; `detach` unregisters whatever is left and lets go of the host's loop (the editor
// calls it when it is removed), after which nothing more reaches the host.
// Made by the editor view at attach, which holds one reference; holds one reference to the
// host's loop until detached. UI thread only.
#pragma once

#include "vstgui/platform/IRunLoop.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cstddef>
#include <map>

namespace Steinberg {
namespace Vst {
namespace Korvo {

class HostRunLoop : public VSTGUI::IRunLoop {
public:
    explicit HostRunLoop(Linux::IRunLoop* hostLoop);
    ~HostRunLoop() override;
    HostRunLoop(const HostRunLoop&) = delete;
    HostRunLoop& operator=(const HostRunLoop&) = delete;

    bool registerEventHandler(int fd, VSTGUI::IEventHandler* handler) override;
    bool unregisterEventHandler(VSTGUI::IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, VSTGUI::ITimerHandler* handler) override;
    bool unregisterTimer(VSTGUI::ITimerHandler* handler) override;

    void detach();
    // Handlers registered with the host through this loop right now.
    std::size_t registrations() const { return eventHandlers.size() + timers.size(); }

private:
    class EventForwarder;
    class TimerForwarder;

    IPtr<Linux::IRunLoop> host;
    std::multimap<VSTGUI::IEventHandler*, EventForwarder*> eventHandlers;
    std::multimap<VSTGUI::ITimerHandler*, TimerForwarder*> timers;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
