// Keeps pixman loaded for the whole test program, as it is in a host that draws anything: the
// plug-in module links it (under cairo), and pixman allocates its tables when it is loaded and
// never frees them, so a program that loads and unloads the module with nothing else holding
// pixman shows that memory as lost once per load. Linked into the programs that load the bundle.
#include <pixman.h>

namespace {
[[maybe_unused]] const int kPixmanVersion = pixman_version();
}
