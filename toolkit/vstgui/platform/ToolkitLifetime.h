// The toolkit's start and end for a whole program or plug-in module: init before the first frame
// opens, exit after the last frame has closed and the last view, bitmap, timer and drawing
// context are gone. exit lets go of what the toolkit itself keeps for the process (the run loop
// the editor set and the toolkit's own) and of nothing else: cairo's and fontconfig's caches
// belong to the process, which a host shares with other plug-ins and its own drawing, so they
// stay as they are. Once per module load: a second init does nothing more, an exit without init
// does nothing, and init after exit starts afresh. Main thread only.
#pragma once

namespace VSTGUI {

// handle: the module or program handle of the host platform (not needed on this platform).
void init(void* handle);
void exit();
bool isInitialized();

} // namespace VSTGUI
