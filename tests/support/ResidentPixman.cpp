// Keeps pixman loaded for the whole test program, as it is in a host that draws anything: the
// plug-in module links it (under cairo), and pixman allocates its tables when it is loaded and
// never frees them. The module keeps its libraries loaded once it has loaded them (see
// source/vst3/ResidentDependencies.h), so this only makes the programs that load the bundle
// start as such a host does; tests/vst3/RepeatedLoadingTest.cpp checks a host without it.
#include <pixman.h>

namespace {
[[maybe_unused]] const int kPixmanVersion = pixman_version();
}
