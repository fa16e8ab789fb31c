// FileDialogProcess: one run of an external file dialog program (zenity, or kdialog, whichever is
// on PATH; kdialog first on a KDE desktop). The program is started directly with an argument
// vector (no shell, so titles and names pass as they are), its standard output read through the
// run loop and the child reaped there too, so the UI thread never waits for the user. The chosen
// path, or none for a cancel or a failed program, is reported once.
// Owned by whoever started it (CNewFileSelector); destroying it while the dialog is up ends the
// program. UI thread only.
#pragma once

#include "IRunLoop.h"

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class FileDialogProcess final : private IEventHandler, private ITimerHandler {
public:
    enum class Kind { openFile, saveFile, directory };
    struct Request {
        Kind kind{Kind::saveFile};
        std::string title;
        std::string defaultName;
        // Where the dialog starts; empty: $HOME.
        std::string initialDirectory;
    };
    // chosen is false for a cancel or a failure; the process object may be destroyed in the call.
    using Completion = std::function<void(bool chosen, const std::string& path)>;

    // Starts the dialog; null (and no completion ever) when no dialog program is on PATH or it
    // cannot be started, or the run loop refuses it.
    static std::unique_ptr<FileDialogProcess> start(const Request& request, IRunLoop* runLoop, Completion completion);
    ~FileDialogProcess();
    FileDialogProcess(const FileDialogProcess&) = delete;
    FileDialogProcess& operator=(const FileDialogProcess&) = delete;

    // The program's arguments (the first is its name) for a request.
    static std::vector<std::string> argumentsFor(const std::string& program, const Request& request);
    // The full path of an executable file called name in a folder of $PATH, or empty.
    static std::string findOnPath(const std::string& name);

private:
    FileDialogProcess(pid_t child, int output, IRunLoop* runLoop, Completion completion);
    void onEvent(int fd) override;
    void onTimer() override;
    void outputEnded();
    void finish(bool exitedWell);

    pid_t child;
    int output;
    SharedPointer<IRunLoop> runLoop;
    Completion completion;
    std::string text;
    int reapAttempts{0};
    bool reaped{false};
    bool waitingForExit{false};
};

} // namespace VSTGUI
