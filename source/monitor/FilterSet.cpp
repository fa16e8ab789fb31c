#include "FilterSet.h"

#include "SofaProbe.h"

#include <sys/stat.h>

#include <string>

#include <deque>
#include <mutex>
#include <tuple>

namespace VelmoraMonitor {

namespace {

// A file as it is now: its path, size and time of last change.
struct FileVersion {
    std::string path;
    long long size = -1;
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    double sampleRate = 0.0;

    bool operator==(const FileVersion& other) const
    {
        return std::tie(path, size, changedSeconds, changedNanoseconds, sampleRate) ==
               std::tie(other.path, other.size, other.changedSeconds, other.changedNanoseconds, other.sampleRate);
    }
};

FileVersion versionOf(const std::string& path, double sampleRate)
{
    FileVersion version;
    version.path = path;
    version.sampleRate = sampleRate;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        version.size = static_cast<long long>(info.st_size);
        version.changedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
        version.changedNanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
    }
    return version;
}

struct Cached {
    FileVersion version;
    std::shared_ptr<const FilterBanks> banks;
};

constexpr size_t kCachedSets = 4;
constexpr long long kLargestSetBytes = 512ll << 20;

std::mutex& cacheLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<Cached>& cache()
{
    static std::deque<Cached> sets;
    return sets;
}

// The file read without a probe: the set the plug-in carries in its bundle.
std::string& trusted()
{
    static std::string path;
    return path;
}

std::string trustedPath()
{
    std::lock_guard<std::mutex> lock(cacheLock());
    return trusted();
}

std::shared_ptr<const FilterBanks> foldBanks(const std::string& path, double sampleRate)
{
    const SetFilters filters = computeDecodingFilters(path, sampleRate);
    auto banks = std::make_shared<FilterBanks>();
    try {
        for (int order = 1; order <= kMaxOrder; ++order)
            for (int equalised = 0; equalised < 2; ++equalised)
                (*banks)[static_cast<size_t>(order - 1)][static_cast<size_t>(equalised)] =
                    FilterBank(filters.byOrder[static_cast<size_t>(order - 1)][static_cast<size_t>(equalised)]);
    } catch (const UnusableSet& error) {
        throw UnusableSet(path + ": " + error.what());
    }
    return banks;
}

}  // namespace

std::unique_ptr<FilterSet> buildFilterSet(const std::string& path, double sampleRate)
{
    // Only a plain file of a sensible size is read: a device or a pipe could keep the loader
    // waiting for ever.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw UnusableSet(path + ": no such file");
    if (!S_ISREG(info.st_mode))
        throw UnusableSet(path + ": not a file");
    if (info.st_size > kLargestSetBytes)
        throw UnusableSet(path + ": larger than " + std::to_string(kLargestSetBytes >> 20) + " MB");
    auto set = std::make_unique<FilterSet>();
    set->path = path;
    set->sampleRate = sampleRate;
    const FileVersion version = versionOf(path, sampleRate);
    {
        std::lock_guard<std::mutex> lock(cacheLock());
        for (const Cached& cached : cache())
            if (version.size >= 0 && cached.version == version)
                set->banks = cached.banks;
    }
    if (set->banks)
        return set;
    // Folded outside the lock: two threads may fold the same set at once, and both results serve.
    // A file is first read in a child process, unless it is the set the bundle carries.
    if (path != trustedPath())
        probeSofaFile(path);
    set->banks = foldBanks(path, sampleRate);
    std::lock_guard<std::mutex> lock(cacheLock());
    cache().push_front(Cached{version, set->banks});
    if (cache().size() > kCachedSets)
        cache().pop_back();
    return set;
}

void trustSetFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(cacheLock());
    trusted() = path;
}

std::string setName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace VelmoraMonitor
