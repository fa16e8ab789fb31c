// Keeps FFTW (single and double precision) loaded for the whole test program, as it is in a host where anything else uses it:
// the monitor's module links FFTW, whose planner keeps what it learns in memory it frees only on
// fftwf_cleanup, which a plug-in may not call (it would undo the plans of every other user in the
// process). A program that loads and unloads the module with nothing else holding FFTW would
// show that memory as lost once per load. Linked into the programs that load the monitor's bundle.
#include <fftw3.h>

namespace {
[[maybe_unused]] const char* const kSingleVersion = fftwf_version;
[[maybe_unused]] const char* const kDoubleVersion = fftw_version;
}
