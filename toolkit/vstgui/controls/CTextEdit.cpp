// CTextEdit; see CTextEdit.h.
#include "CTextEdit.h"

#include "../views/CFrame.h"

namespace VSTGUI {

namespace {
// Keeps a private UTF-8 copy of the label's text while the user types, and hands it to the label
// on commit. editingText decides who draws, which keys are taken and whether losing the focus
// commits. The caret is a byte offset into editBuffer that must stay on a character boundary, so
// moves and deletions step over continuation bytes (binary 10xxxxxx). startEditing opens one edit
// gesture, and either commit or cancel closes it.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back one byte, then on past continuation bytes to the lead byte. In "aé" (61 C3 A9),
// position 3 goes through 2 to 1; position 0 stays.
size_t previousCharacter(const std::string& text, size_t position)
{
    if (position == 0)
        return 0;
    --position;
    while (position > 0 && isContinuationByte(text[position]))
        --position;
    return position;
}

// The forward counterpart: in "aé", position 1 skips the continuation byte at 2 and gives 3.
// Positions at or past the end give the size.
size_t nextCharacter(const std::string& text, size_t position)
{
    if (position >= text.size())
        return text.size();
    ++position;
    while (position < text.size() && isContinuationByte(text[position]))
        ++position;
    return position;
}

// UTF-8 for one code point; invalid code points give nothing.
std::string encodeUtf8(int32_t codePoint)
{
    std::string out;
    const auto c = static_cast<uint32_t>(codePoint);
    // Refuses control characters, DEL, surrogates and values above the Unicode range. Zero falls
    // under the first test, and a negative input has become a huge unsigned number that fails the
    // last.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: the top bits 3 go into the lead byte, the low six bits 29 into the
        // second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, const std::string& text,
                     CBitmap* background, int32_t style)
    : CTextLabel(size, listener, tag, text, background, style)
{
    setWantsFocus(true);
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!editingText) {
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    drawFrame(context);
    drawText(context, editBuffer);
    // The caret: a line after the typed text up to the caret, where the alignment puts it.
    context->setFont(getFont());
    const CRect textRect = getTextRect();
    // The full width fixes where aligned text starts; the caret then adds the width of the text
    // before it. Centred in 0 to 100, a 40 wide text starts at 30, and a caret behind 10 of it
    // lies at 40.
    const CCoord fullWidth = context->getStringWidth(editBuffer);
    CCoord start = textRect.left;
    if (getHoriAlign() == kCenterText)
        start = textRect.left + (textRect.getWidth() - fullWidth) / 2;
    else if (getHoriAlign() == kRightText)
        start = textRect.right - fullWidth;
    const CCoord x = start + context->getStringWidth(editBuffer.substr(0, caret));
    const CCoord height = getFont()->getSize();
    const CCoord top = textRect.top + (textRect.getHeight() - height) / 2;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFrameColor(getFontColor());
    context->drawLine(CPoint(x, top), CPoint(x, top + height));
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!editingText) {
        // Taking the focus leads to takeFocus, which starts the edit. Without a frame, or with the
        // focus already here, no such call would come, so editing starts directly.
        if (getFrame() && getFrame()->getFocusView() != this)
            getFrame()->setFocusView(this);
        else
            startEditing();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus() { startEditing(); }

void CTextEdit::looseFocus()
{
    // Return and Escape clear editingText before they release the focus, so this does not commit a
    // second time or undo a cancel.
    if (editingText)
        commit();
}

bool CTextEdit::removed(CViewContainer* parent)
{
    // Removal drops a running edit and closes its gesture before the base class handles the
    // removal.
    if (editingText)
        cancel();
    return CTextLabel::removed(parent);
}

void CTextEdit::startEditing()
{
    // A second start would overwrite the typed text and open another gesture.
    if (editingText)
        return;
    editingText = true;
    editBuffer = getText();
    caret = editBuffer.size();
    beginEdit();
    setDirty();
}

void CTextEdit::commit()
{
    // Cleared first, so a listener called from valueChanged finds the edit over and getEditText
    // returning the new text. valueChanged runs even if the text is unchanged, and before endEdit
    // so that it falls inside the gesture.
    editingText = false;
    setText(editBuffer);
    valueChanged();
    endEdit();
    setDirty();
}

void CTextEdit::cancel()
{
    // Neither setText nor valueChanged is called here, but the gesture still has to be closed.
    editingText = false;
    editBuffer.clear();
    endEdit();
    setDirty();
}

void CTextEdit::editChanged()
{
    setDirty();
    if (immediateTextChange) {
        setText(editBuffer);
        valueChanged();
    }
}

void CTextEdit::releaseFocus()
{
    if (getFrame() && getFrame()->getFocusView() == this)
        getFrame()->setFocusView(nullptr);
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!editingText) {
        if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER) {
            startEditing();
            return kKeyHandled;
        }
        return kKeyNotHandled;
    }
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        commit();
        releaseFocus();
        return kKeyHandled;
    case VKEY_ESCAPE:
        // Must precede releaseFocus: with editingText still set, looseFocus would commit the text.
        cancel();
        releaseFocus();
        return kKeyHandled;
    case VKEY_BACK:
        if (caret > 0) {
            // Removes a whole character: in "aé" with the caret at 3, two bytes go and the caret
            // lands on 1.
            const size_t start = previousCharacter(editBuffer, caret);
            editBuffer.erase(start, caret - start);
            caret = start;
            editChanged();
        }
        return kKeyHandled;
    case VKEY_DELETE:
        if (caret < editBuffer.size()) {
            editBuffer.erase(caret, nextCharacter(editBuffer, caret) - caret);
            editChanged();
        }
        return kKeyHandled;
    case VKEY_LEFT:
        caret = previousCharacter(editBuffer, caret);
        setDirty();
        return kKeyHandled;
    case VKEY_RIGHT:
        caret = nextCharacter(editBuffer, caret);
        setDirty();
        return kKeyHandled;
    case VKEY_HOME:
        caret = 0;
        setDirty();
        return kKeyHandled;
    case VKEY_END:
        caret = editBuffer.size();
        setDirty();
        return kKeyHandled;
    // Left unhandled so that Tab can still move the focus.
    case VKEY_TAB:
        return kKeyNotHandled;
    default:
        break;
    }
    if (keyCode.virt == VKEY_SPACE && keyCode.character == 0)
        keyCode.character = ' ';
    // Control and command combinations are passed on as possible shortcuts instead of being typed.
    if (keyCode.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND))
        return kKeyNotHandled;
    const std::string typed = encodeUtf8(keyCode.character);
    if (!typed.empty()) {
        editBuffer.insert(caret, typed);
        // Advances by bytes, not characters, to land just behind the inserted text.
        caret += typed.size();
        editChanged();
    }
    // Other keys are swallowed while editing so that they do not reach other views.
    return kKeyHandled;
}

int32_t CTextEdit::onKeyUp(VstKeyCode& /*keyCode*/) { return editingText ? kKeyHandled : kKeyNotHandled; }

} // namespace VSTGUI
