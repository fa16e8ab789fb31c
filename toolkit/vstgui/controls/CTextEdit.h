// CTextEdit: a label whose text the user edits in place, as in every text field. Taking the
// keyboard focus (a click, Tab, or Return while it has the focus) starts editing with the whole
// text selected, so that typing replaces it. While editing, a click places the caret (Shift
// extends the selection, a double click selects all) and a drag selects; Ctrl+A selects all;
// Left, Right, Home and End move the caret (with Shift they extend the selection; without it a
// selection collapses to its side); Backspace and Delete remove the selection or one character;
// typed characters replace the selection. Return, or losing the focus (a click elsewhere, Tab),
// ends the edit: the new text becomes the label's text and the listener hears valueChanged
// (unless the text is as it was);
// Escape ends it with the old text and tells nobody. With immediate text change each edit is
// reported as it happens. The whole edit is one edit gesture. UI thread only.
#pragma once

#include "CTextLabel.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text = "",
              CBitmap* background = nullptr, int32_t style = 0);

    void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }

    // The colour behind selected text (by default the font colour, a third opaque).
    void setSelectionColor(const CColor& color);
    CColor getSelectionColor() const;

    bool isEditingText() const { return editingText; }
    // The text being typed (the label's text when not editing), and the caret's byte position.
    const std::string& getEditText() const { return editingText ? editBuffer : getText(); }
    size_t getCaretPosition() const { return caret; }
    // The selected bytes of the text being typed, [start, end); empty when start == end.
    size_t getSelectionStart() const { return std::min(anchor, caret); }
    size_t getSelectionEnd() const { return std::max(anchor, caret); }
    std::string getSelectedText() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void takeFocus() override;
    bool takesFocusByTab() const override { return true; }
    void looseFocus() override;
    bool removed(CViewContainer* parent) override;

private:
    void startEditing();
    void commit();
    void cancel();
    void editChanged();
    void releaseFocus();
    // Removes the selection, if any; true when something was removed.
    bool eraseSelection();
    void moveCaret(size_t position, bool extend);
    // Where the text being typed starts, and the byte position nearest to x (view coordinates).
    CCoord textStart(CDrawContext* context) const;
    size_t positionAt(CCoord x) const;

    std::string editBuffer;
    std::string textBeforeEdit;
    size_t caret{0};
    size_t anchor{0};
    CColor selectionColor;
    bool customSelectionColor{false};
    bool editingText{false};
    bool immediateTextChange{false};
    bool selectingWithMouse{false};
    // Set when editing starts, cleared by the first key or press: the press that gave the focus
    // keeps the whole text selected.
    bool freshFocus{false};
};

} // namespace VSTGUI
