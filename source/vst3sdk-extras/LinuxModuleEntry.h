// The Linux entry points of a VST3 module: the host calls ModuleEntry after dlopen and
// ModuleExit before dlclose (both exported with C linkage, beside GetPluginFactory). Loads are
// counted: the first entry calls the plug-in's InitModule, the matching last exit its
// DeinitModule. Host main thread only.
#pragma once

#include "pluginterfaces/base/fplatform.h"

extern "C" {
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
SMTG_EXPORT_SYMBOL bool ModuleExit();
}

// Provided by the plug-in: start and stop what the module needs while it is loaded.
bool InitModule();
bool DeinitModule();

namespace Steinberg {
// The handle of the first entry that carried one, until the last exit; null otherwise.
void* getModuleHandle();
}  // namespace Steinberg
