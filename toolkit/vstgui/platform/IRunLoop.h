// The run loop that serves the toolkit's file descriptors and timers on the UI thread. Inside a
// host it is the host's (on Linux the editor wraps the IRunLoop that the host's IPlugFrame
// answers: the four operations map one to one); elsewhere it is the toolkit's own PollRunLoop.
// Handlers are not owned: whoever registers one unregisters it before it goes away. A handler may
// register and unregister handlers (itself included) while it is being called, and is never
// called after it was unregistered. Reference counted; UI thread only.
#pragma once

#include "../base/CBaseObject.h"

#include <cstdint>

namespace VSTGUI {

class IEventHandler {
public:
    // fd is readable (or its other end has gone).
    virtual void onEvent(int fd) = 0;

protected:
    ~IEventHandler() = default;
};

class ITimerHandler {
public:
    virtual void onTimer() = 0;

protected:
    ~ITimerHandler() = default;
};

class IRunLoop : public CBaseObject {
public:
    // Calls handler whenever fd is readable, until unregistered.
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    // Removes every registration of handler.
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    // Calls handler every intervalMs milliseconds (at least 1), until unregistered.
    virtual bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

} // namespace VSTGUI
