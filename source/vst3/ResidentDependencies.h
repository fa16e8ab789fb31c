// Keeps the shared libraries the plug-in module links (cairo, xcb, the C++ runtime, ...)
// loaded for the rest of the process once the module has loaded them, while the module itself
// still unloads with its last ModuleExit. Some of them allocate tables when they are loaded and
// never free them (pixman, under cairo); a host that holds none of them itself would otherwise
// lose that memory at every unload and load them afresh at every load. Called by the module's
// first ModuleEntry, on the host's main thread; owns nothing.
#pragma once

namespace Steinberg {
namespace Vst {
namespace Korvo {

// Marks every library the module containing this code names as needed so that it is never
// unloaded. False when the module or its list of libraries cannot be found (nothing changes).
bool keepDependenciesResident();

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
