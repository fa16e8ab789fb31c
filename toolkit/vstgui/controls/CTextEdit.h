// CTextEdit: a label whose text the user edits in place. A click (or Return while it has the
// focus) takes the keyboard focus and starts editing; typed characters go in at the caret, Left,
// Right, Home and End move it, Backspace and Delete remove. Return, or losing the focus, ends
// the edit: the new text becomes the label's text and the listener hears valueChanged; Escape
// ends it with the old text and tells nobody. With immediate text change each edit is reported
// as it happens. The whole edit is one edit gesture. UI thread only.
#pragma once

#include "CTextLabel.h"

#include <cstddef>
#include <string>

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text = "",
              CBitmap* background = nullptr, int32_t style = 0);

    void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }

    bool isEditingText() const { return editingText; }
    // The text being typed (the label's text when not editing), and the caret's byte position.
    const std::string& getEditText() const { return editingText ? editBuffer : getText(); }
    size_t getCaretPosition() const { return caret; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CViewContainer* parent) override;

private:
    void startEditing();
    void commit();
    void cancel();
    void editChanged();
    void releaseFocus();

    std::string editBuffer;
    size_t caret{0};
    bool editingText{false};
    bool immediateTextChange{false};
};

} // namespace VSTGUI
