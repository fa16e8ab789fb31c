// CVSTGUITimer: while started, tells its target (with the message kMsgTimer) or calls its
// callback every fire time. It runs on the run loop that was current when it started (see
// CurrentRunLoop.h) and keeps that loop until it stops. The target is not owned (it usually owns
// the timer); the timer keeps itself alive while it calls out, so the target may release it
// then. Reference counted; UI thread only.
#pragma once

#include "../base/CBaseObject.h"
#include "IRunLoop.h"

#include <cstdint>
#include <functional>

namespace VSTGUI {

class CVSTGUITimer : public CBaseObject, private ITimerHandler {
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;
    static IdStringPtr kMsgTimer;

    // fireTime in milliseconds; 0 counts as 1.
    explicit CVSTGUITimer(CBaseObject* timerObject, uint32_t fireTime = 100, bool doStart = false);
    explicit CVSTGUITimer(const CallbackFunc& callback, uint32_t fireTime = 100, bool doStart = true);
    ~CVSTGUITimer() override;
    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    // False when the run loop refuses the timer. Started on the current run loop, or on the one
    // given (a frame's, whatever is current by then).
    bool start();
    bool start(IRunLoop* runLoop);
    bool stop();
    // A started timer goes on at the new time.
    bool setFireTime(uint32_t newFireTime);
    uint32_t getFireTime() const { return fireTime; }
    bool isRunning() const { return runLoop != nullptr; }

private:
    void onTimer() override;

    CBaseObject* target{nullptr};
    CallbackFunc callback;
    uint32_t fireTime;
    SharedPointer<IRunLoop> runLoop;
};

} // namespace VSTGUI
