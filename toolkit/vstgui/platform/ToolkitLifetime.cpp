// init and exit of the toolkit; see ToolkitLifetime.h.
#include "ToolkitLifetime.h"

#include "CurrentRunLoop.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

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
    // cairo's font map holds fontconfig objects: release cairo's first, then fontconfig's.
    cairo_debug_reset_static_data();
    FcFini();
    initialized = false;
}

bool isInitialized() { return initialized; }

} // namespace VSTGUI
