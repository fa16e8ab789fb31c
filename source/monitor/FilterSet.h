// FilterSet: everything the monitor plays from one HRTF set at one sample rate: a FilterBank for
// each order, with and without the diffuse-field equaliser, so that switching the equaliser or
// the order needs no computing. The banks are read-only once built and shared by every instance
// of the process that plays the same file (unchanged since) at the same rate: buildFilterSet
// keeps the last few built in a cache, so a host that opens several monitors, or sets one up
// twice, reads and folds the set once. A file not read before is first read in a child process
// (probeSofaFile), so that a damaged one cannot hang or crash the host. buildFilterSet runs off the audio thread (it reads the
// file, allocates and locks the cache); a FilterSet is handed between threads by the HrtfLoader
// and destroyed off the audio thread.
#pragma once

#include "FilterBank.h"

#include <array>
#include <memory>
#include <string>

namespace VelmoraMonitor {

using FilterBanks = std::array<std::array<FilterBank, 2>, kMaxOrder>;  // [order - 1][equalised]

struct FilterSet {
    std::string path;
    double sampleRate = 0.0;
    std::shared_ptr<const FilterBanks> banks;

    const FilterBank& bank(int order, bool equalised) const
    {
        return (*banks)[static_cast<size_t>(order < 1 ? 0 : order > kMaxOrder ? kMaxOrder - 1 : order - 1)]
                       [equalised ? 1 : 0];
    }
};

// Throws UnusableSet (one line naming the file) when the set cannot be used.
std::unique_ptr<FilterSet> buildFilterSet(const std::string& path, double sampleRate);

// The one file read without first reading it in a child process (probeSofaFile): the set the
// plug-in's bundle carries, which the build put there.
void trustSetFile(const std::string& path);

// The file name of a path without its folders, for messages and the editor.
std::string setName(const std::string& path);

}  // namespace VelmoraMonitor
