// RendererProcess: the built velmora-render run as a program of its own, for what only a process
// shows: its exit status, what a signal does to it and what a killed run leaves behind. Its
// standard output and standard error are kept in memory; the test's thread drives it. A process still running when the object goes is killed and reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class RendererProcess {
public:
    // Starts velmora-render with `args` (the test program names the built executable).
    explicit RendererProcess(const std::vector<std::string>& args);
    ~RendererProcess();
    RendererProcess(const RendererProcess&) = delete;
    RendererProcess& operator=(const RendererProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The size of the largest file in `folder` that the process has open, waiting up to
    // `seconds` for one of at least `bytes` bytes; -1 when none came to that size in time.
    long long waitForOpenFileIn(const std::string& folder, long long bytes, double seconds) const;

    // Waits for the end: the exit code, or 128 + the signal that ended it, as shells report it.
    // A process still running after two minutes is killed.
    int wait();
    // What it wrote to standard output and standard error (complete once wait returned).
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    int outFile_ = -1;
    int errFile_ = -1;
};
