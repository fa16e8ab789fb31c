// HrtfLoader: builds the monitor's FilterSets away from the audio thread and hands them over
// without locks. A request names a SOFA file; a worker thread reads it and computes its filters,
// and the finished set waits in a lock-free queue until the audio thread takes it (takeBuilt).
// The audio thread hands every set it no longer plays back through a second lock-free queue
// (retire), and the main thread frees them (collect). A set that cannot be used is never handed
// over: the old one keeps playing, or, for a set named by a saved state, the default set replaces
// it; either way the status says what happened, in words for the editor.
//
// Also keeps which file the plug-in's state names (savedPath): the set a user chose once it
// loads, the one a state names even when it is missing (so that the project still names it).
//
// Threads: request, buildNow, waitIdle, collect, savedPath and status on the main thread (or
// any thread but the audio thread: they lock); takeBuilt and retire on the audio thread (or on
// the main thread while processing is stopped), never both at once.
#pragma once

#include "FilterSet.h"
#include "SPSCQueue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace VelmoraMonitor {

class HrtfLoader {
public:
    // defaultPath: the set used when none is named, or a named one is missing.
    explicit HrtfLoader(std::string defaultPath);
    ~HrtfLoader();
    HrtfLoader(const HrtfLoader&) = delete;
    HrtfLoader& operator=(const HrtfLoader&) = delete;

    const std::string& defaultPath() const { return defaultPath_; }
    void setDefaultPath(std::string path);

    // Why a set is asked for: a user's choice keeps the old set when the new one fails; a saved
    // state's falls back to the default set and still names its own file.
    enum class Reason { userChoice, savedState };

    // Builds `path` (empty: the default set) at `sampleRate` in the background. A request not yet
    // begun is replaced by a later one.
    void request(const std::string& path, double sampleRate, Reason reason);
    // Builds at once, on the calling thread, with the same rules; null when neither the set nor
    // the default can be used. Waits for the worker first.
    std::unique_ptr<FilterSet> buildNow(const std::string& path, double sampleRate, Reason reason);
    // Returns once no request is waiting or being built.
    void waitIdle();

    // Audio thread: the next finished set (the caller owns it) or null.
    FilterSet* takeBuilt();
    // Audio thread: a set no longer played; false when the queue is full (retry later).
    bool retire(FilterSet* set) { return retired_.push(set); }
    // Main thread: frees the retired sets.
    void collect();
    // Main thread, processing stopped: frees the finished sets not yet taken.
    void discardBuilt();

    // The file the state names (empty: the default set).
    std::string savedPath() const;
    void setSavedPath(const std::string& path);
    // The set being played or loaded, and what went wrong last, for the editor.
    std::string status() const;
    // Changes every time the status does.
    unsigned statusSerial() const;

private:
    struct Job {
        std::string path;
        double sampleRate = 0.0;
        Reason reason = Reason::userChoice;
    };
    void run();
    std::unique_ptr<FilterSet> build(const Job& job);
    void setStatus(const std::string& text);

    std::string defaultPath_;
    SPSCQueue<FilterSet*> built_{4};
    SPSCQueue<FilterSet*> retired_{16};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool hasJob_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    Job job_;
    std::string savedPath_;
    std::string status_;
    unsigned statusSerial_ = 0;
    std::thread worker_;
};

}  // namespace VelmoraMonitor
