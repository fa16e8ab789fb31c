/*
 * Forks a child that opens the set, then polls it until it ends or the deadline passes. The parent
 * learns the outcome from the wait status alone. A crash or a timeout becomes an UnusableSet
 * exception, while a refusal returns normally and is left to the later read.
 */
#include "SofaProbe.h"

#include "DecodingFilters.h"
#include "HrtfSet.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace VelmoraMonitor {

namespace {

// Seconds on the monotonic clock, so setting the system's time neither shortens nor stretches the
// deadline.
double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

void probeSofaFile(const std::string& path, double seconds)
{
    const pid_t child = fork();
    if (child < 0)
        throw UnusableSet(path + ": cannot check it (" + std::strerror(errno) + ")");
    if (child == 0) {
        // Only this thread runs here: read the set, then leave without running any exit handler.
        int status = 0;
        try {
            const VelmoraRender::HrtfSet set(path);
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    const double deadline = now() + seconds;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            throw UnusableSet(path + ": cannot check it (" + std::strerror(errno) + ")");
        // Tested only after waitpid has found no ended child, so one that finishes late but before
        // this poll still counts.
        if (now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, which would otherwise stay a zombie; a wait interrupted
            // by a signal is repeated.
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            throw UnusableSet(path + ": reading it takes longer than " + std::to_string(static_cast<int>(seconds)) +
                              " s; the file is damaged");
        }
        usleep(2000);
    }
    if (WIFSIGNALED(status))
        throw UnusableSet(path + ": the SOFA reader fails on it (signal " + std::to_string(WTERMSIG(status)) +
                          "); the file is damaged");
    // A refusal (exit 1) is found again, with its reason, when the set is read here.
}

}  // namespace VelmoraMonitor
