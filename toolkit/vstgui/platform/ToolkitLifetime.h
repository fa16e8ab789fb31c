// The toolkit's start and end for a whole program or plug-in module: init before the first frame
// opens, exit after the last view, bitmap and drawing context are gone. exit releases what the
// drawing libraries keep for the process (font caches), so a module can be unloaded cleanly and
// leak checkers see nothing left. Main thread only; calls after exit need a new init.
#pragma once

namespace VSTGUI {

// handle: the module or program handle of the host platform (not needed on this platform).
void init(void* handle);
void exit();
bool isInitialized();

} // namespace VSTGUI
