// FilterSet: everything the monitor plays from one HRTF set at one sample rate: a FilterBank for
// each order, with and without the diffuse-field equaliser, so that switching the equaliser or
// the order needs no computing. Built off the audio thread (buildFilterSet reads the file and
// allocates); read-only afterwards. Handed between threads by the HrtfLoader.
#pragma once

#include "FilterBank.h"

#include <array>
#include <memory>
#include <string>

namespace VelmoraMonitor {

struct FilterSet {
    std::string path;
    double sampleRate = 0.0;
    std::array<std::array<FilterBank, 2>, kMaxOrder> banks;  // [order - 1][equalised]

    const FilterBank& bank(int order, bool equalised) const
    {
        return banks[static_cast<size_t>(order < 1 ? 0 : order > kMaxOrder ? kMaxOrder - 1 : order - 1)]
                    [equalised ? 1 : 0];
    }
};

// Throws UnusableSet (one line naming the file) when the set cannot be used.
std::unique_ptr<FilterSet> buildFilterSet(const std::string& path, double sampleRate);

// The file name of a path without its folders, for messages and the editor.
std::string setName(const std::string& path);

}  // namespace VelmoraMonitor
