// The file selector; see CNewFileSelector.h.
#include "CNewFileSelector.h"

#include "../views/CFrame.h"
#include "CVSTGUITimer.h"
#include "CurrentRunLoop.h"
#include "FileDialogProcess.h"

namespace VSTGUI {

namespace {
// How often a running selector looks whether its frame has closed.
constexpr uint32_t kFrameWatchMs = 100;
} // namespace

IdStringPtr CNewFileSelector::kSelectEndMessage = "file selector end";

CNewFileSelector* CNewFileSelector::create(CFrame* frame, Style style) { return new CNewFileSelector(frame, style); }

CNewFileSelector::CNewFileSelector(CFrame* parentFrame, Style selectorStyle) : frame(parentFrame), style(selectorStyle)
{
}

CNewFileSelector::~CNewFileSelector() = default;

const char* CNewFileSelector::getSelectedFile(uint32_t index) const
{
    return index < selectedFiles.size() ? selectedFiles[index].c_str() : nullptr;
}

bool CNewFileSelector::run(CBaseObject* delegate)
{
    if (!delegate)
        return false;
    SharedPointer<CBaseObject> target(delegate);
    return run([target](CNewFileSelector* selector) { target->notify(selector, kSelectEndMessage); });
}

bool CNewFileSelector::run(CallbackFunc function)
{
    if (process || (frame && !frame->isOpen()))
        return false;
    selectedFiles.clear();
    FileDialogProcess::Request dialog;
    dialog.kind = style == kSelectSaveFile    ? FileDialogProcess::Kind::saveFile
                  : style == kSelectDirectory ? FileDialogProcess::Kind::directory
                                              : FileDialogProcess::Kind::openFile;
    dialog.title = request.title;
    dialog.defaultName = request.defaultName;
    dialog.initialDirectory = request.initialDirectory;
    IRunLoop* runLoop = nullptr;
    if (frame && frame->getPlatformFrame())
        runLoop = frame->getPlatformFrame()->getRunLoop();
    if (!runLoop)
        runLoop = getCurrentRunLoop();
    process = FileDialogProcess::start(dialog, runLoop,
                                       [this](bool chosen, const std::string& path) { finished(chosen, path); });
    if (!process)
        return false;
    callback = std::move(function);
    // Alive until it has reported, whoever else lets go of it.
    remember();
    if (frame)
        watchFrame(runLoop);
    return true;
}

void CNewFileSelector::watchFrame(IRunLoop* runLoop)
{
    // On the loop that serves the frame (and the dialog), which need not be the current one.
    frameWatch = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(
        [this](CVSTGUITimer*) {
            if (!frame->isOpen())
                cancel();
        },
        kFrameWatchMs, false));
    frameWatch->start(runLoop);
}

void CNewFileSelector::cancel()
{
    if (!process)
        return;
    callback = nullptr;
    end();
}

void CNewFileSelector::finished(bool chosen, const std::string& path)
{
    if (chosen)
        selectedFiles.push_back(path);
    if (frame && !frame->isOpen())
        callback = nullptr;
    CallbackFunc done = std::move(callback);
    callback = nullptr;
    // Kept alive through the call: end() lets go of the run's reference.
    SharedPointer<CNewFileSelector> self(this);
    end();
    if (done)
        done(this);
}

void CNewFileSelector::end()
{
    // Both may be running the code that brought us here; they are destroyed after it returns
    // into them only as far as their callers, which touch nothing more.
    auto endedProcess = std::move(process);
    auto endedWatch = std::move(frameWatch);
    if (endedWatch)
        endedWatch->stop();
    endedProcess.reset();
    forget();
}

} // namespace VSTGUI
