// The file selector as the GUI's save dialog; see SaveFileDialog.h.
#include "SaveFileDialog.h"

#include "vstgui/platform/CNewFileSelector.h"

namespace VSTGUI {

// Ends an open question, so that its answer cannot reach a callback whose owner is going away.
SystemSaveFileDialog::~SystemSaveFileDialog() { cancel(); }

bool SystemSaveFileDialog::ask(CFrame* frame, const std::string& title, const std::string& defaultFileName,
                               Chosen chosen)
{
    // An answered selector stays here until the next ask or cancel, so the pointer alone does not
    // mean a question is open.
    if (selector && selector->isRunning())
        return false;
    selector = SharedPointer<CNewFileSelector>::adopt(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile));
    selector->setTitle(title);
    selector->setDefaultSaveName(defaultFileName);
    // The callback is moved into the lambda because it must outlive this call. Closing the dialog
    // without a file leaves it uncalled.
    return selector->run([chosen = std::move(chosen)](CNewFileSelector* answered) {
        if (answered->getNumSelectedFiles() > 0)
            chosen(answered->getSelectedFile(0));
    });
}

void SystemSaveFileDialog::cancel()
{
    if (selector)
        selector->cancel();
    selector.reset();
}

} // namespace VSTGUI
