// The run loop selection; see CurrentRunLoop.h.
#include "CurrentRunLoop.h"

#include "PollRunLoop.h"

namespace VSTGUI {

namespace {
// Keeps two loops, the chosen one and the toolkit's own, and answers with the chosen one while it
// is set; the own loop is made only when asked for.
SharedPointer<IRunLoop> chosenRunLoop;
SharedPointer<PollRunLoop> ownRunLoop;
} // namespace

void setCurrentRunLoop(IRunLoop* runLoop) { chosenRunLoop = runLoop; }

IRunLoop* getCurrentRunLoop() { return chosenRunLoop ? chosenRunLoop.get() : getOwnRunLoop(); }

PollRunLoop* getOwnRunLoop()
{
    if (!ownRunLoop)
        ownRunLoop = makeOwned<PollRunLoop>();
    return ownRunLoop;
}

void releaseRunLoops()
{
    chosenRunLoop.reset();
    ownRunLoop.reset();
}

} // namespace VSTGUI
