/*
 * Runs one worker thread that turns the latest request into a FilterSet and queues it for the
 * audio thread. Jobs, the saved path and the status are guarded by mutex_, while finished and
 * retired sets cross in two queues, so takeBuilt and retire need no lock. The worker and buildNow
 * share build, which holds the fallback rules. A raw pointer in a queue belongs to whoever pops
 * it.
 */
#include "HrtfLoader.h"

#include <utility>

namespace VelmoraMonitor {

HrtfLoader::HrtfLoader(std::string defaultPath) : defaultPath_(std::move(defaultPath))
{
    // Until processing is set up nothing is loaded, but the default set is the one that will play.
    status_ = setName(defaultPath_) + " (default)";
    // Started last, once the status is written, because run uses the other members from its own
    // thread.
    worker_ = std::thread([this] { run(); });
}

HrtfLoader::~HrtfLoader()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Only after the join: a build under way when stopping_ was set still finishes and may push
    // its set.
    discardBuilt();
    collect();
}

void HrtfLoader::setDefaultPath(std::string path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    defaultPath_ = std::move(path);
}

void HrtfLoader::request(const std::string& path, double sampleRate, Reason reason)
{
    collect();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = Job{path, sampleRate, reason};
        hasJob_ = true;
        // A state's path is stored now, before its file is known to load; a user's choice is
        // stored by build, once it has loaded.
        if (reason == Reason::savedState)
            savedPath_ = path;
    }
    setStatus("loading " + setName(path.empty() ? defaultPath_ : path) + " ...");
    wake_.notify_all();
}

std::unique_ptr<FilterSet> HrtfLoader::buildNow(const std::string& path, double sampleRate, Reason reason)
{
    // An older job that finished during this build could overwrite its status or saved path.
    waitIdle();
    collect();
    if (reason == Reason::savedState)
        setSavedPath(path);
    return build(Job{path, sampleRate, reason});
}

void HrtfLoader::waitIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !hasJob_ && !busy_; });
}

void HrtfLoader::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || hasJob_; });
        if (stopping_)
            return;
        const Job job = job_;
        // hasJob_ falls and busy_ rises under one hold of the lock, so waitIdle cannot find the
        // loader idle between the two.
        hasJob_ = false;
        busy_ = true;
        // build and setStatus lock mutex_ themselves, and would deadlock if it were still held
        // here.
        lock.unlock();
        std::unique_ptr<FilterSet> set = build(job);
        if (set) {
            // Ownership passes only when the push succeeds; otherwise the unique_ptr frees the
            // set.
            if (built_.push(set.get()))
                set.release();
            else
                setStatus("cannot load " + setName(job.path) + ": too many sets are waiting to play");
        }
        lock.lock();
        busy_ = false;
        if (!hasJob_)
            idle_.notify_all();
    }
}

std::unique_ptr<FilterSet> HrtfLoader::build(const Job& job)
{
    std::string defaultPath;
    std::string before;
    {
        // Copied, so that the long build runs without the lock and a later setDefaultPath affects
        // only later jobs.
        std::lock_guard<std::mutex> lock(mutex_);
        defaultPath = defaultPath_;
        before = savedPath_;
    }
    const std::string path = job.path.empty() ? defaultPath : job.path;
    try {
        auto set = buildFilterSet(path, job.sampleRate);
        if (job.reason == Reason::userChoice)
            setSavedPath(job.path);
        setStatus(setName(path) + (job.path.empty() ? " (default)" : ""));
        return set;
    } catch (const UnusableSet& error) {
        if (job.reason == Reason::userChoice) {
            setStatus(std::string("cannot use it: ") + error.what() + "; keeping " +
                      setName(before.empty() ? defaultPath : before));
            return nullptr;
        }
        // An empty path already meant the default set, so there is nothing left to fall back on.
        if (job.path.empty()) {
            setStatus(std::string("no HRTF set: ") + error.what());
            return nullptr;
        }
        // A state names a set this machine does not have: the default plays, the name stays.
        try {
            auto set = buildFilterSet(defaultPath, job.sampleRate);
            setStatus(std::string("missing: ") + error.what() + "; playing " + setName(defaultPath) + " (default)");
            return set;
        } catch (const UnusableSet& fallback) {
            setStatus(std::string("no HRTF set: ") + error.what() + "; " + fallback.what());
            return nullptr;
        }
    }
}

FilterSet* HrtfLoader::takeBuilt()
{
    FilterSet* set = nullptr;
    return built_.pop(set) ? set : nullptr;
}

void HrtfLoader::collect()
{
    FilterSet* set = nullptr;
    while (retired_.pop(set))
        delete set;
}

void HrtfLoader::discardBuilt()
{
    FilterSet* set = nullptr;
    while (built_.pop(set))
        delete set;
}

std::string HrtfLoader::savedPath() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return savedPath_;
}

void HrtfLoader::setSavedPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    savedPath_ = path;
}

std::string HrtfLoader::status() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

unsigned HrtfLoader::statusSerial() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return statusSerial_;
}

void HrtfLoader::setStatus(const std::string& text)
{
    // Text and serial change under one lock, so a reader that sees a new serial finds at least
    // that text.
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = text;
    ++statusSerial_;
}

}  // namespace VelmoraMonitor
