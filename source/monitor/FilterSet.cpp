#include "FilterSet.h"

namespace VelmoraMonitor {

std::unique_ptr<FilterSet> buildFilterSet(const std::string& path, double sampleRate)
{
    const SetFilters filters = computeDecodingFilters(path, sampleRate);
    auto set = std::make_unique<FilterSet>();
    set->path = path;
    set->sampleRate = sampleRate;
    try {
        for (int order = 1; order <= kMaxOrder; ++order)
            for (int equalised = 0; equalised < 2; ++equalised)
                set->banks[static_cast<size_t>(order - 1)][static_cast<size_t>(equalised)] =
                    FilterBank(filters.byOrder[static_cast<size_t>(order - 1)][static_cast<size_t>(equalised)]);
    } catch (const UnusableSet& error) {
        throw UnusableSet(path + ": " + error.what());
    }
    return set;
}

std::string setName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace VelmoraMonitor
