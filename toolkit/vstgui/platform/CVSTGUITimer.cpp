// CVSTGUITimer; see CVSTGUITimer.h.
#include "CVSTGUITimer.h"

#include "CurrentRunLoop.h"

#include <algorithm>

namespace VSTGUI {

// Connects a run loop's timer to a callback or a target object. The runLoop member doubles as the
// running flag: start() sets it only once the loop has accepted the timer, and stop() unregisters
// and clears it. The destructor stops too, so the loop is not left with a pointer to a destroyed
// handler.
IdStringPtr CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerObject, uint32_t time, bool doStart)
    : target(timerObject), fireTime(std::max<uint32_t>(1, time))
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(const CallbackFunc& function, uint32_t time, bool doStart)
    : callback(function), fireTime(std::max<uint32_t>(1, time))
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() { stop(); }

bool CVSTGUITimer::start() { return start(getCurrentRunLoop()); }

bool CVSTGUITimer::start(IRunLoop* loop)
{
    // A running timer stays on its loop, even when a different one is given.
    if (runLoop)
        return true;
    if (!loop || !loop->registerTimer(fireTime, this))
        return false;
    runLoop = loop;
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!runLoop)
        return false;
    runLoop->unregisterTimer(this);
    runLoop.reset();
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t newFireTime)
{
    newFireTime = std::max<uint32_t>(1, newFireTime);
    if (newFireTime == fireTime)
        return true;
    fireTime = newFireTime;
    if (!runLoop)
        return true;
    // Registered again on the loop it runs on, which need not be the current one any more.
    SharedPointer<IRunLoop> loop = runLoop;
    loop->unregisterTimer(this);
    if (!loop->registerTimer(fireTime, this)) {
        // Refused, the timer counts as stopped; fireTime keeps the new value for the next start().
        runLoop.reset();
        return false;
    }
    return true;
}

void CVSTGUITimer::onTimer()
{
    // Without this reference, a callback that releases the timer would be destroyed while it runs.
    SharedPointer<CVSTGUITimer> keepAlive(this);
    if (callback)
        callback(this);
    else if (target)
        target->notify(this, kMsgTimer);
}

} // namespace VSTGUI
