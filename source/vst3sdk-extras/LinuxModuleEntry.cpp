#include "LinuxModuleEntry.h"

namespace {

int loadCount = 0;
void* moduleHandle = nullptr;

}  // namespace

namespace Steinberg {
void* getModuleHandle() { return moduleHandle; }
}  // namespace Steinberg

extern "C" {

bool ModuleEntry(void* sharedLibraryHandle)
{
    // The handle is only remembered: the module finds its own files from its own address, so an
    // entry without a handle counts like any other.
    if (!moduleHandle)
        moduleHandle = sharedLibraryHandle;
    ++loadCount;
    if (loadCount == 1)
        return InitModule();
    return true;
}

bool ModuleExit()
{
    if (loadCount <= 0)
        return false;
    --loadCount;
    if (loadCount > 0)
        return true;
    moduleHandle = nullptr;
    return DeinitModule();
}

}  // extern "C"
