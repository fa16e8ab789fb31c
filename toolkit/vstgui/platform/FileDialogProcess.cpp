// The external file dialog; see FileDialogProcess.h.
#include "FileDialogProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Runs zenity or kdialog as a child process and turns its output and exit status into one
// completion call. start() picks the program, spawns it with a pipe as its standard output and
// registers with the run loop. onEvent() collects text until the output ends, then outputEnded()
// hands over to onTimer(), which polls for the exit, and finish() reports. The destructor leaves
// the loop and kills a child not yet reaped, so destroying the object ends the run at any stage.
extern char** environ;

namespace VSTGUI {

namespace {
// A path is short; anything longer than this is not a dialog's answer.
constexpr size_t kMaxOutput = 64 * 1024;
// After its output ends the program is given this long (in ticks of kReapIntervalMs) to exit.
constexpr uint64_t kReapIntervalMs = 10;
// 300 ticks of 10 ms make about 3 seconds.
constexpr int kReapAttempts = 300;

// Joins folder and name: "/tmp" and "a.txt" give "/tmp/a.txt". Without a name the result ends in a
// slash and so names the folder itself; without a folder or HOME it is the bare name.
std::string startPath(const FileDialogProcess::Request& request)
{
    std::string folder = request.initialDirectory;
    if (folder.empty())
        if (const char* home = std::getenv("HOME"))
            folder = home;
    if (folder.empty())
        return request.defaultName;
    if (folder.back() != '/')
        folder += '/';
    return folder + request.defaultName;
}

bool onKdeDesktop()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable may hold a colon-separated list, hence the substring search.
    return desktop && std::strstr(desktop, "KDE") != nullptr;
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}
} // namespace

std::string FileDialogProcess::findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // A name with a slash would lead out of the PATH folders, so it finds nothing.
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the current folder, which a plug-in does not search.
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            struct stat info {};
            // access() alone would also accept a folder, whose execute bit means that it may be
            // searched.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::string> FileDialogProcess::argumentsFor(const std::string& program, const Request& request)
{
    const std::string path = startPath(request);
    if (program == "kdialog") {
        std::vector<std::string> args{"kdialog"};
        if (!request.title.empty())
            args.insert(args.end(), {"--title", request.title});
        switch (request.kind) {
        case Kind::saveFile: args.insert(args.end(), {"--getsavefilename", path}); break;
        case Kind::openFile: args.insert(args.end(), {"--getopenfilename", path}); break;
        case Kind::directory: args.insert(args.end(), {"--getexistingdirectory", path}); break;
        }
        return args;
    }
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (request.kind == Kind::saveFile)
        args.insert(args.end(), {"--save", "--confirm-overwrite"});
    else if (request.kind == Kind::directory)
        args.emplace_back("--directory");
    if (!request.title.empty())
        args.push_back("--title=" + request.title);
    args.push_back("--filename=" + path);
    return args;
}

std::unique_ptr<FileDialogProcess> FileDialogProcess::start(const Request& request, IRunLoop* runLoop,
                                                            Completion completion)
{
    if (!runLoop)
        return nullptr;
    std::vector<std::string> order{"zenity", "kdialog"};
    if (onKdeDesktop())
        std::swap(order[0], order[1]);
    std::string program;
    std::string executable;
    for (const auto& name : order) {
        executable = findOnPath(name);
        if (!executable.empty()) {
            program = name;
            break;
        }
    }
    if (program.empty())
        return nullptr;

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs the host starts; a stray copy of the
    // write end would hold back the end of the output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return nullptr;
    const std::vector<std::string> args = argumentsFor(program, request);
    std::vector<char*> argv;
    // These pointers lead into args, which must stay unchanged until the spawn is done.
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The dialog reads nothing, writes its answer to the pipe and its chatter nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy made as descriptor 1 does not carry the close-on-exec flag, so it survives into the
    // dialog.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nor does it inherit the host's blocked signals or handlers.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, read() would not report the end of the output after the
    // dialog exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return nullptr;
    }
    // onEvent() reads until nothing is left, which on a blocking pipe would stall the UI thread.
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    // From here the object owns the child and the read end, and its destructor cleans up both.
    std::unique_ptr<FileDialogProcess> process(new FileDialogProcess(child, pipeEnds[0], runLoop, std::move(completion)));
    if (!runLoop->registerEventHandler(process->output, process.get()))
        return nullptr; // the destructor ends the program
    return process;
}

FileDialogProcess::FileDialogProcess(pid_t pid, int fd, IRunLoop* loop, Completion done)
    : child(pid), output(fd), runLoop(loop), completion(std::move(done))
{
}

FileDialogProcess::~FileDialogProcess()
{
    // Unregistered before the descriptor is closed, so the loop does not watch a number that may
    // be reused.
    runLoop->unregisterEventHandler(this);
    runLoop->unregisterTimer(this);
    closeDescriptor(output);
    if (!reaped && child > 0) {
        // The dialog is still up (or just closing): end it and collect it, which is immediate
        // after SIGKILL.
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void FileDialogProcess::onEvent(int /*fd*/)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(output, buffer, sizeof buffer);
        if (count > 0) {
            if (text.size() + static_cast<size_t>(count) > kMaxOutput) {
                // With the text emptied, finish() reports no choice even if the program exits with
                // 0.
                text.clear();
                // May run the completion and destroy this object, so nothing here may touch a
                // member afterwards.
                outputEnded();
                return;
            }
            text.append(buffer, static_cast<size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Reached at the end of the output (count 0) and on a real read error alike.
        outputEnded();
        return;
    }
}

void FileDialogProcess::outputEnded()
{
    runLoop->unregisterEventHandler(this);
    closeDescriptor(output);
    waitingForExit = true;
    // A child that is already gone is reported at once, without waiting for a tick.
    onTimer();
}

void FileDialogProcess::onTimer()
{
    if (!waitingForExit)
        return;
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    if (result == child) {
        reaped = true;
        // A non-zero exit or death by a signal counts as no answer, whatever was printed.
        finish(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return;
    }
    if (result < 0 && errno == ECHILD) {
        // The host reaps children itself: the answer alone tells (the dialogs print only a choice).
        reaped = true;
        finish(true);
        return;
    }
    // The count is 0 only in the direct call from outputEnded(), so the timer is registered once.
    // That call makes it 1, and the 300th tick makes it 301, which passes the limit.
    if (reapAttempts == 0)
        runLoop->registerTimer(kReapIntervalMs, this);
    if (++reapAttempts > kReapAttempts) {
        // Closed its output but does not exit: no answer; the destructor ends it.
        finish(false);
        return;
    }
}

void FileDialogProcess::finish(bool exitedWell)
{
    runLoop->unregisterTimer(this);
    waitingForExit = false;
    std::string path = exitedWell ? text : std::string();
    // Removes just the one line end that follows the answer: "/tmp/a" plus a newline becomes
    // "/tmp/a".
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    // Called last: the owner may destroy this object in it.
    Completion done = std::move(completion);
    // Both done and path are locals, so they outlast this object if the call destroys it.
    if (done)
        done(!path.empty(), path);
}

} // namespace VSTGUI
