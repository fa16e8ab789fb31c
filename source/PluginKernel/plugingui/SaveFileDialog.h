// How the GUI asks the user for a file to save into. The question is asked and answered later,
// through the run loop (a dialog that waited for the user would stop the host's UI thread): ask
// answers at once whether the question could be asked, and the chosen path arrives afterwards in
// `chosen`, or never after a cancel. One question at a time.
// ISaveFileDialog is the seam (tests give the GUI one that answers a path of their choosing);
// SystemSaveFileDialog asks through the toolkit's file selector. Owned by the GUI controller;
// UI thread.
#pragma once

#include "vstgui/base/CBaseObject.h"
#include "vstgui/platform/CNewFileSelector.h"

#include <functional>
#include <string>

namespace VSTGUI {

class CFrame;

class ISaveFileDialog {
public:
    using Chosen = std::function<void(const std::string& path)>;

    virtual ~ISaveFileDialog() = default;
    // False when no question can be asked (no dialog program, one under way already).
    virtual bool ask(CFrame* frame, const std::string& title, const std::string& defaultFileName, Chosen chosen) = 0;
    // Ends a question under way without an answer.
    virtual void cancel() = 0;
};

class SystemSaveFileDialog : public ISaveFileDialog {
public:
    SystemSaveFileDialog() = default;
    ~SystemSaveFileDialog() override;
    SystemSaveFileDialog(const SystemSaveFileDialog&) = delete;
    SystemSaveFileDialog& operator=(const SystemSaveFileDialog&) = delete;

    bool ask(CFrame* frame, const std::string& title, const std::string& defaultFileName, Chosen chosen) override;
    void cancel() override;

private:
    SharedPointer<CNewFileSelector> selector;
};

} // namespace VSTGUI
