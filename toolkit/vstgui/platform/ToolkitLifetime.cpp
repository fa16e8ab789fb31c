// init and exit of the toolkit; see ToolkitLifetime.h.
#include "ToolkitLifetime.h"

#include "CurrentRunLoop.h"

namespace VSTGUI {

namespace {
bool initialized = false;
}

void init(void* /*handle*/) { initialized = true; }

void exit()
{
    if (!initialized)
        return;
    releaseRunLoops();
    initialized = false;
}

bool isInitialized() { return initialized; }

} // namespace VSTGUI
