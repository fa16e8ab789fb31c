// CNewFileSelector: asks the user for a file (to save, or to open) or a folder through an external
// dialog program (see FileDialogProcess). run() starts the dialog and answers at once; the answer
// arrives later through the run loop, on the UI thread: the callback (or the delegate, told
// kSelectEndMessage) is called once with the selector, whose selected files are then the
// choice, or none after a cancel. Without a dialog program run() answers false and nothing is
// called. When the frame the selector was made for closes first, the dialog is ended and nobody
// is called. Reference counted; a running selector keeps itself (and its frame object) alive
// until it has reported. UI thread only.
#pragma once

#include "../base/CBaseObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;
class CVSTGUITimer;
class IRunLoop;
class FileDialogProcess;

class CNewFileSelector : public CBaseObject {
public:
    enum Style : int32_t {
        kSelectFile = 0,
        kSelectSaveFile = 1,
        kSelectDirectory = 2,
    };
    using CallbackFunc = std::function<void(CNewFileSelector*)>;
    static IdStringPtr kSelectEndMessage;

    // A selector for frame (which may be null); the caller owns the answer's reference.
    static CNewFileSelector* create(CFrame* frame = nullptr, Style style = kSelectFile);
    ~CNewFileSelector() override;

    void setTitle(const std::string& title) { request.title = title; }
    void setDefaultSaveName(const std::string& name) { request.defaultName = name; }
    void setInitialDirectory(const std::string& folder) { request.initialDirectory = folder; }
    Style getStyle() const { return style; }

    bool run(CallbackFunc callback);
    bool run(CBaseObject* delegate);
    // Ends a running dialog without calling anyone.
    void cancel();
    bool isRunning() const { return process != nullptr; }

    uint32_t getNumSelectedFiles() const { return static_cast<uint32_t>(selectedFiles.size()); }
    // Null past the last file.
    const char* getSelectedFile(uint32_t index) const;

private:
    CNewFileSelector(CFrame* frame, Style style);
    struct Request {
        std::string title;
        std::string defaultName;
        std::string initialDirectory;
    };
    void finished(bool chosen, const std::string& path);
    void watchFrame(IRunLoop* runLoop);
    void end();

    SharedPointer<CFrame> frame;
    Style style;
    Request request;
    CallbackFunc callback;
    std::unique_ptr<FileDialogProcess> process;
    SharedPointer<CVSTGUITimer> frameWatch;
    std::vector<std::string> selectedFiles;
};

} // namespace VSTGUI
