// Fuzzes the HRTF sets the monitor reads (fuzz-sofa reads them as the renderer does): the input is written as a SOFA file
// and built into the monitor's filter banks, as loading a set chosen in the editor does. Whatever
// the file, it either gives filters whose every spectrum value is finite or is refused with
// UnusableSet (one line naming the file); nothing may crash, hang or throw anything else.
#include "FilterSet.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// libmysofa leaks a little on some malformed files (strings its reader copies before it gives up):
// its leak, not ours, reported to no one here; crashes and our own leaks still end the run.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libmysofa.so\n"; }

namespace {

// One scratch file per fuzzer process.
const std::string& scratchPath()
{
    static const std::string path = "/tmp/velmora-fuzz-sofa-" + std::to_string(getpid()) + ".sofa";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratchPath();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    try {
        const auto set = VelmoraMonitor::buildFilterSet(path, 48000.0);
        for (int order = 1; order <= VelmoraMonitor::kMaxOrder; ++order) {
            for (bool equalised : {false, true}) {
                const VelmoraMonitor::FilterBank& bank = set->bank(order, equalised);
                for (int slot = 0; slot < bank.channels(); ++slot)
                    for (int ear = 0; ear < 2; ++ear)
                        for (int p = 0; p < bank.partitions(); ++p)
                            for (int b = 0; b < VelmoraMonitor::kBins; ++b)
                                if (!std::isfinite(bank.real(slot, ear, p)[b]) ||
                                    !std::isfinite(bank.imaginary(slot, ear, p)[b]))
                                    __builtin_trap();  // a set gave filters that are not numbers
            }
        }
    } catch (const VelmoraMonitor::UnusableSet&) {
        // refused, as it should be
    }
    std::remove(path.c_str());
    return 0;
}
