// FileChooserButton: a drawn button that asks the user for a file. A click (press and release
// inside) opens the toolkit's file selector for the button's frame; the file chosen goes to the
// plug-in through the callback the plug-in gave the button (a FileChoiceMessage sent to it as a
// custom view), and nowhere without one. The button has no parameter of its own. Owned by its
// parent view, which it keeps the selector's answer from outliving: a selector still open when
// the button goes is cancelled.
//
// Threads: UI thread only, sendMessage included.
#pragma once

#include "FileChoiceMessage.h"
#include "GUIInterfaces.h"

#include "vstgui/controls/CTextButton.h"

namespace VSTGUI {

class CNewFileSelector;

class FileChooserButton : public CTextButton, public ICustomView {
public:
    FileChooserButton(const CRect& size, const std::string& title);
    ~FileChooserButton() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    // Opens the selector (as a click does); false when no selector could start.
    bool chooseFile();
    bool isChoosing() const { return selector != nullptr; }

    // ICustomView
    void updateView() override { invalid(); }
    void pushDataValue(double) override {}
    // data: a FileChoiceMessage (null is ignored).
    void sendMessage(void* data) override;

private:
    FileChoiceMessage choice;
    CNewFileSelector* selector = nullptr;
};

}  // namespace VSTGUI
