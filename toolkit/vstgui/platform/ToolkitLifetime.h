// The toolkit's start and end for a whole program or plug-in module: init before the first frame
// opens, exit after the last frame has closed and the last view, bitmap, timer and drawing
// context are gone. exit lets go of the run loops (the one the editor set and the toolkit's own)
// and releases what the drawing libraries keep for the process (font caches), so a module can be
// unloaded cleanly and leak checkers see nothing left. Once per module load: a second init does
// nothing more, an exit without init does nothing, and init after exit starts afresh.
// Main thread only.
#pragma once

namespace VSTGUI {

// handle: the module or program handle of the host platform (not needed on this platform).
void init(void* handle);
void exit();
bool isInitialized();

} // namespace VSTGUI
