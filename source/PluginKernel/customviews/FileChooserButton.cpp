// FileChooserButton; see FileChooserButton.h.
#include "FileChooserButton.h"

#include "vstgui/platform/CNewFileSelector.h"
#include "vstgui/views/CFrame.h"

namespace VSTGUI {

// The null listener and tag -1 leave the button tied to no parameter; a choice travels only
// through the callback in `choice`.
FileChooserButton::FileChooserButton(const CRect& size, const std::string& title)
    : CTextButton(size, nullptr, -1, title, kKickStyle)
{
}

FileChooserButton::~FileChooserButton()
{
    // `selector` is non-null only while a choice is pending, and its answer lambda captures
    // `this`.
    if (selector) {
        selector->cancel();
        selector->forget();
    }
}

CMouseEventResult FileChooserButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    setValue(getMax());
    invalid();
    (void)where;
    return kMouseEventHandled;
}

CMouseEventResult FileChooserButton::onMouseUp(CPoint& where, const CButtonState&)
{
    // Releasing outside only restores the unpressed look, so dragging off the button abandons the
    // click.
    const bool inside = getViewSize().pointInside(where);
    setValue(getMin());
    invalid();
    if (inside)
        chooseFile();
    return kMouseEventHandled;
}

bool FileChooserButton::chooseFile()
{
    if (selector)
        return true;  // already asking
    selector = CNewFileSelector::create(getFrame(), CNewFileSelector::kSelectFile);
    if (!selector)
        return false;
    if (!choice.title.empty())
        selector->setTitle(choice.title);
    const bool started = selector->run([this](CNewFileSelector* answered) {
        const bool chosen = answered->getNumSelectedFiles() > 0 && answered->getSelectedFile(0);
        // The path is copied out because the selector is released before the callback runs.
        const std::string path = chosen ? answered->getSelectedFile(0) : "";
        // A local copy lets the callback send a new FileChoiceMessage, which overwrites `choice`,
        // without destroying the function being executed.
        const auto tell = choice.fileChosen;
        selector->forget();
        selector = nullptr;
        if (chosen && tell)
            tell(path);
    });
    // Left set after a failed start, `selector` would make every later click return early as
    // already asking.
    if (!started) {
        selector->forget();
        selector = nullptr;
    }
    return started;
}

void FileChooserButton::sendMessage(void* data)
{
    // Both fields are replaced together; a selector already open keeps its old title but answers
    // to the new callback.
    if (const auto* message = static_cast<const FileChoiceMessage*>(data))
        choice = *message;
}

}  // namespace VSTGUI
