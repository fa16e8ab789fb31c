/*
 * Runs the velmora-render program as a child process and collects its output, for tests that need
 * a real process to watch or stop. The constructor starts it with stdout and stderr going to
 * in-memory files, which out() and err() can read at any time, even while it runs. pid_ is
 * positive only while there is a child to reap: wait() resets it, and the destructor kills a child
 * that was not waited for.
 */
#include "RendererProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The child's stdout and stderr share their file offset with these descriptors. pread uses its own
// position, so reading here never moves the place where the child writes next.
std::string contentOf(int file)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = pread(file, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

}  // namespace

RendererProcess::RendererProcess(const std::vector<std::string>& args)
{
    // Unlike a pipe, a memory file can't fill up and block the child. Close-on-exec drops the
    // originals in the child, while the copies made by dup2 stay open.
    outFile_ = memfd_create("velmora-render-stdout", MFD_CLOEXEC);
    errFile_ = memfd_create("velmora-render-stderr", MFD_CLOEXEC);
    std::vector<char*> argv{const_cast<char*>(VELMORA_RENDER_PROGRAM)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFile_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFile_, STDERR_FILENO);
    // posix_spawn returns an error number and may leave pid_ undefined, so -1 marks that there is
    // nothing to wait for or kill.
    if (posix_spawn(&pid_, VELMORA_RENDER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

RendererProcess::~RendererProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay as a zombie.
        wait();
    }
    for (int file : {outFile_, errFile_})
        if (file >= 0)
            close(file);
}

// Polls the child's open descriptors until a regular file in the folder has reached the given
// size, and returns that size, or -1 when time runs out.
long long RendererProcess::waitForOpenFileIn(const std::string& folder, long long bytes, double seconds) const
{
    namespace fs = std::filesystem;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const fs::path descriptors = "/proc/" + std::to_string(pid_) + "/fd";
    long long largest = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(descriptors, error)) {
            std::error_code ignored;
            // An unnamed file reads "<folder>/#<inode> (deleted)".
            if (fs::read_symlink(entry.path(), ignored).string().rfind(folder + "/", 0) != 0)
                continue;
            struct stat status;
            // stat follows the /proc link to the open file itself, so it works for a file that has
            // no name any more.
            if (stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
                largest = std::max<long long>(largest, status.st_size);
        }
        if (largest >= bytes)
            return largest;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

int RendererProcess::wait()
{
    if (pid_ <= 0)
        return -1;
    // A render that hangs is killed rather than left to hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    for (;;) {
        // Doesn't block, so the deadline can be checked; after the kill the loop goes on until the
        // child is reaped.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR))
            break;
        if (std::chrono::steady_clock::now() > deadline)
            kill(pid_, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    // Death by a signal is reported as a shell does, 128 plus its number: 130 for SIGINT, 137 for
    // SIGKILL.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string RendererProcess::out() const { return contentOf(outFile_); }

std::string RendererProcess::err() const { return contentOf(errFile_); }
