// CTextEdit; see CTextEdit.h.
#include "CTextEdit.h"

#include "../drawing/COffscreenContext.h"
#include "../views/CFrame.h"

#include <cmath>

namespace VSTGUI {

namespace {
// UTF-8 bytes after the first of a character have 10 as their top two bits. In é (C3 A9), A9 & C0
// is 80, so it counts; C3 & C0 is C0, so it does not.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back one byte, then over continuation bytes to the character's first byte: in "aé" (3
// bytes) position 3 gives 1. The position must not exceed the text's size.
size_t previousCharacter(const std::string& text, size_t position)
{
    if (position == 0)
        return 0;
    --position;
    while (position > 0 && isContinuationByte(text[position]))
        --position;
    return position;
}

// The mirror step: in "aé" position 1 gives 3. At the end it keeps returning the size, so a loop
// over it needs its own exit.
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
    // Control characters, surrogates and values past the Unicode range yield an empty string,
    // which onKeyDown takes as nothing to insert. A negative code point becomes a huge unsigned
    // value and is rejected here too.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For é (E9): E9 >> 6 is 3, giving C3, and E9 & 3F is 29, giving A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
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

void CTextEdit::setSelectionColor(const CColor& color)
{
    selectionColor = color;
    customSelectionColor = true;
    setDirty();
}

CColor CTextEdit::getSelectionColor() const
{
    if (customSelectionColor)
        return selectionColor;
    // Until a colour is set, the selection follows the font colour, even when that changes later.
    // An alpha of 255 becomes 85.
    CColor color = getFontColor();
    color.alpha = static_cast<uint8_t>(color.alpha / 3);
    return color;
}

std::string CTextEdit::getSelectedText() const
{
    // commit leaves the buffer, caret and anchor as they were, so only this flag tells whether
    // they still describe a selection.
    if (!editingText)
        return std::string();
    return editBuffer.substr(getSelectionStart(), getSelectionEnd() - getSelectionStart());
}

// Measures with the context's current font, so callers must set the font first. Centred text wider
// than the rectangle starts left of it: width 100 and text 140 give an offset of -20.
CCoord CTextEdit::textStart(CDrawContext* context) const
{
    const CRect textRect = getTextRect();
    const CCoord fullWidth = context->getStringWidth(editBuffer);
    if (getHoriAlign() == kCenterText)
        return textRect.left + (textRect.getWidth() - fullWidth) / 2;
    if (getHoriAlign() == kRightText)
        return textRect.right - fullWidth;
    return textRect.left;
}

// Compares x with the left edge of each character, measured as the width of the text before it,
// and with the end of the text. With edges at 0, 8 and 16, an x of 5 past the start picks the one
// at 8. A tie keeps the earlier position.
size_t CTextEdit::positionAt(CCoord x) const
{
    if (!getFont())
        return editBuffer.size();
    // Measured as drawn, on a scratch context: the press comes between two draws.
    SharedPointer<COffscreenContext> scratch = SharedPointer<COffscreenContext>::adopt(COffscreenContext::create(1, 1));
    scratch->setFont(getFont());
    const CCoord start = textStart(scratch);
    size_t best = 0;
    CCoord bestDistance = std::abs(x - start);
    for (size_t position = nextCharacter(editBuffer, 0); position <= editBuffer.size();
         position = nextCharacter(editBuffer, position)) {
        const CCoord distance = std::abs(x - (start + scratch->getStringWidth(editBuffer.substr(0, position))));
        if (distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
        // nextCharacter stays at the size once it gets there and the loop condition still holds,
        // so without this break the loop would not end. Empty text leaves here on the first pass
        // with position 0.
        if (position == editBuffer.size())
            break;
    }
    return best;
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!editingText) {
        CTextLabel::draw(context);
        return;
    }
    // Later drawing covers earlier, so the order is background, frame, selection, text, caret.
    drawBack(context);
    drawFrame(context);
    context->setFont(getFont());
    const CRect textRect = getTextRect();
    const CCoord start = textStart(context);
    const CCoord height = getFont() ? getFont()->getSize() : 12;
    const CCoord top = textRect.top + (textRect.getHeight() - height) / 2;
    if (getSelectionStart() != getSelectionEnd()) {
        // The selection behind the text, a little taller than the letters.
        const CCoord left = start + context->getStringWidth(editBuffer.substr(0, getSelectionStart()));
        const CCoord right = start + context->getStringWidth(editBuffer.substr(0, getSelectionEnd()));
        context->setDrawMode(kAntiAliasing);
        context->setFillColor(getSelectionColor());
        context->drawRect(CRect(left, top - height * 0.15, right, top + height * 1.15), kDrawFilled);
    }
    // The label's own text may still be the old one until commit, so the buffer is drawn instead.
    drawText(context, editBuffer);
    if (getSelectionStart() == getSelectionEnd()) {
        // The caret: a line where the caret's byte position falls in the drawn text.
        const CCoord x = std::round(start + context->getStringWidth(editBuffer.substr(0, caret))) + 0.5;
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(getFontColor());
        context->drawLine(CPoint(x, top), CPoint(x, top + height));
    }
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!editingText) {
        // Gaining the focus starts the edit through takeFocus. The direct call covers a field that
        // has no frame or already holds the focus.
        if (getFrame() && getFrame()->getFocusView() != this)
            getFrame()->setFocusView(this);
        else
            startEditing();
        // startEditing has just set the flag, and this press has used it up, so the next one
        // places the caret.
        freshFocus = false;
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (freshFocus) {
        // The press that gave the focus: the whole text stays selected.
        freshFocus = false;
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (buttons.isDoubleClick()) {
        anchor = 0;
        caret = editBuffer.size();
        setDirty();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // With Shift the anchor stays and the selection stretches to the press. A following drag moves
    // only the caret, so pressing at 5 and dragging to 2 selects [2, 5).
    moveCaret(positionAt(where.x), (buttons & kShift) != 0);
    selectingWithMouse = true;
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // The edit can end by key while the button is still down; later moves must then leave the
    // caret alone.
    if (!selectingWithMouse || !editingText || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    moveCaret(positionAt(where.x), true);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/)
{
    if (!selectingWithMouse)
        return kMouseEventNotHandled;
    selectingWithMouse = false;
    return kMouseEventHandled;
}

void CTextEdit::takeFocus() { startEditing(); }

// commit and cancel clear editingText before onKeyDown gives up the focus, so an edit already
// ended is not committed a second time here.
void CTextEdit::looseFocus()
{
    if (editingText)
        commit();
}

bool CTextEdit::removed(CViewContainer* parent)
{
    // Removal discards the typing instead of committing it, and cancel still closes the edit
    // gesture.
    if (editingText)
        cancel();
    return CTextLabel::removed(parent);
}

void CTextEdit::startEditing()
{
    // A second call during an edit would overwrite the text kept for cancel and open a second
    // gesture.
    if (editingText)
        return;
    editingText = true;
    editBuffer = getText();
    textBeforeEdit = editBuffer;
    anchor = 0;
    caret = editBuffer.size();
    freshFocus = true;
    selectingWithMouse = false;
    beginEdit();
    setDirty();
}

void CTextEdit::commit()
{
    // Cleared before the listener is called, so that a focus loss it causes does not commit again.
    editingText = false;
    selectingWithMouse = false;
    // A field left as it was changes nothing, and nobody hears of it.
    const bool changed = editBuffer != textBeforeEdit;
    setText(editBuffer);
    if (changed)
        valueChanged();
    // Comes after valueChanged so that the final text is reported inside the gesture opened by
    // startEditing.
    endEdit();
    setDirty();
}

void CTextEdit::cancel()
{
    editingText = false;
    selectingWithMouse = false;
    // Without immediate text change the label's text was not touched during the edit, so there is
    // nothing to restore.
    if (immediateTextChange && getText() != textBeforeEdit) {
        // The listener heard the typing: it hears the text restored too.
        setText(textBeforeEdit);
        valueChanged();
    }
    editBuffer.clear();
    anchor = caret = 0;
    endEdit();
    setDirty();
}

// Call it once the buffer, caret and anchor are all up to date, since the listener may read them
// from valueChanged.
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
    // A listener called by commit or cancel may have moved the focus already; another view's focus
    // is left alone.
    if (getFrame() && getFrame()->getFocusView() == this)
        getFrame()->setFocusView(nullptr);
}

bool CTextEdit::eraseSelection()
{
    const size_t start = getSelectionStart(), end = getSelectionEnd();
    if (start == end)
        return false;
    editBuffer.erase(start, end - start);
    // Both ends go to the start of the gap, because the old positions may lie past the shortened
    // text.
    anchor = caret = start;
    return true;
}

void CTextEdit::moveCaret(size_t position, bool extend)
{
    caret = std::min(position, editBuffer.size());
    if (!extend)
        anchor = caret;
    setDirty();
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
    freshFocus = false;
    const bool shift = (keyCode.modifier & MODIFIER_SHIFT) != 0;
    const bool selection = getSelectionStart() != getSelectionEnd();
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        commit();
        releaseFocus();
        return kKeyHandled;
    case VKEY_ESCAPE:
        // Must come before releaseFocus: losing the focus during an edit commits it, and Escape
        // would then keep the new text.
        cancel();
        releaseFocus();
        return kKeyHandled;
    case VKEY_BACK:
        if (eraseSelection()) {
            editChanged();
        } else if (caret > 0) {
            // Removes a whole character, not a byte: in "aé" with the caret at 3, start is 1 and
            // two bytes go.
            const size_t start = previousCharacter(editBuffer, caret);
            editBuffer.erase(start, caret - start);
            anchor = caret = start;
            editChanged();
        }
        return kKeyHandled;
    case VKEY_DELETE:
        if (eraseSelection()) {
            editChanged();
        } else if (caret < editBuffer.size()) {
            editBuffer.erase(caret, nextCharacter(editBuffer, caret) - caret);
            editChanged();
        }
        return kKeyHandled;
    case VKEY_LEFT:
        // With [2, 5) selected, Left goes to 2 and Right to 5 without a further step.
        if (selection && !shift)
            moveCaret(getSelectionStart(), false);
        else
            moveCaret(previousCharacter(editBuffer, caret), shift);
        return kKeyHandled;
    case VKEY_RIGHT:
        if (selection && !shift)
            moveCaret(getSelectionEnd(), false);
        else
            moveCaret(nextCharacter(editBuffer, caret), shift);
        return kKeyHandled;
    case VKEY_HOME:
        moveCaret(0, shift);
        return kKeyHandled;
    case VKEY_END:
        moveCaret(editBuffer.size(), shift);
        return kKeyHandled;
    case VKEY_TAB:
        // Left unhandled so that Tab can move the focus on, which commits the edit through
        // looseFocus.
        return kKeyNotHandled;
    default:
        break;
    }
    // Tested before the insertion below, or a shortcut's letter would be typed into the text.
    if (keyCode.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)) {
        if (keyCode.virt == 0 && (keyCode.character == 'a' || keyCode.character == 'A')) {
            // Set first, because moveCaret keeps the anchor when extending.
            anchor = 0;
            moveCaret(editBuffer.size(), true);
            return kKeyHandled;
        }
        return kKeyNotHandled;
    }
    if (keyCode.virt == VKEY_SPACE && keyCode.character == 0)
        keyCode.character = ' ';
    const std::string typed = encodeUtf8(keyCode.character);
    if (!typed.empty()) {
        // Erasing first puts the caret at the gap, and one editChanged reports the replacement as
        // a single change. Typing é over [1, 3) of "abcd" gives "aéd" with the caret at 1 + 2 = 3.
        eraseSelection();
        editBuffer.insert(caret, typed);
        caret += typed.size();
        anchor = caret;
        editChanged();
    }
    // Other keys are swallowed while editing so that they do not reach other views.
    return kKeyHandled;
}

int32_t CTextEdit::onKeyUp(VstKeyCode& /*keyCode*/) { return editingText ? kKeyHandled : kKeyNotHandled; }

} // namespace VSTGUI
