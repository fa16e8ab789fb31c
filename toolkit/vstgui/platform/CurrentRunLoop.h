// Which run loop serves the frames opened and the timers started from now on: the one the editor
// sets (the host's, wrapped) or, while none is set, the toolkit's own PollRunLoop. A frame or a
// started timer keeps the loop it began with until it closes or stops, so several editors of one
// process may each set their host's loop just before they open their frame.
// Holds one reference to the set loop and to the toolkit's own; exit() releases both.
// UI thread only.
#pragma once

#include "IRunLoop.h"

namespace VSTGUI {

class PollRunLoop;

// null goes back to the toolkit's own loop.
void setCurrentRunLoop(IRunLoop* runLoop);
// Never null.
IRunLoop* getCurrentRunLoop();
// The toolkit's own loop, made on first use; programs without a host run it.
PollRunLoop* getOwnRunLoop();
// Lets go of both loops (called by exit()).
void releaseRunLoops();

} // namespace VSTGUI
