// CTextLabel and CTextEdit: where the text is drawn, and editing in place from the keyboard.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;

// The first and last columns of the view in which the text colour shows.
std::pair<int, int> inkColumns(OffscreenEditor& editor, const CRect& r)
{
    // Pixels are read from the offscreen picture, so pending changes must be drawn first.
    editor.screen->renderAll();
    // Both stay -1 when no ink is found, which callers test with first >= 0.
    int first = -1, last = -1;
    // Going column by column makes the first hit the leftmost and the last hit the rightmost. A
    // green above 128 counts as ink, so the text must be bright in green and all else in the area
    // dark.
    for (int x = static_cast<int>(r.left); x < r.right; ++x)
        for (int y = static_cast<int>(r.top); y < r.bottom; ++y)
            if (editor.screen->getPixel(x, y).green > 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

TEST(TextLabel, AlignmentPlacesTheTextAndTheInsetKeepsItFromTheEdge)
{
    const CRect area(10, 10, 210, 40);
    for (auto align : {kLeftText, kCenterText, kRightText}) {
        OffscreenEditor editor(220, 50);
        auto* label = editor.add(new CTextLabel(area, "Velmora"));
        label->setFontColor(kGreenCColor);
        label->setBackColor(kBlackCColor);
        // The frame is black as well, or its columns would count as ink.
        label->setFrameColor(kBlackCColor);
        label->setHoriAlign(align);
        label->setTextInset(CPoint(5, 0));
        const auto [first, last] = inkColumns(editor, area);
        ASSERT_GE(first, 0) << align;
        if (align == kLeftText) {
            // The area starts at 10 and the inset is 5, so no ink comes before 15; the few pixels
            // up to 19 allow for the first letter's own margin.
            EXPECT_GE(first, 15);
            EXPECT_LT(first, 19);
        } else if (align == kRightText) {
            // The mirror of the left case: 210 less 5 is 205, so 204 is the last column allowed.
            EXPECT_LE(last, 204);
            EXPECT_GT(last, 200);
        } else {
            // The middle of 10 and 210 is 110. The tolerance covers rounding and uneven letter
            // margins.
            EXPECT_NEAR((first + last) / 2.0, 110, 3);
        }
        EXPECT_EQ(editor.pixelAt(CPoint(12, 12)), kBlackCColor) << "background drawn";
    }
}

TEST(TextLabel, TransparentLabelDrawsOnlyItsTextAndFrame)
{
    OffscreenEditor editor(100, 40);
    auto* label = editor.add(new CTextLabel(CRect(0, 0, 100, 40), "x"));
    label->setTransparency(true);
    label->setStyle(kNoFrame);
    // The editor's picture starts out transparent, so an alpha of 0 shows that no background was
    // painted here.
    EXPECT_EQ(editor.pixelAt(CPoint(5, 5)).alpha, 0);
}

// Two fields, one above the other, of which only the upper reports to the listener; the recorded
// events are therefore its alone. The tests click by coordinates, (50, 20) for the upper and (50,
// 60) for the lower.
struct EditFixture {
    EditFixture()
    {
        edit = editor.add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 4, "1.5"));
        other = editor.add(new CTextEdit(CRect(10, 50, 110, 70), nullptr, 5, ""));
    }
    // Outlives the editor by being declared before it, since the field keeps its address.
    RecordingListener listener;
    OffscreenEditor editor{200, 100};
    CTextEdit* edit;
    CTextEdit* other;
};

TEST(TextEdit, TypingAndReturnReportTheNewText)
{
    EditFixture f;
    f.editor.click(CPoint(50, 20));
    ASSERT_TRUE(f.edit->isEditingText());
    EXPECT_EQ(f.editor.frame->getFocusView(), f.edit);
    // The click selected the whole text. Without End the first Backspace would delete all of it.
    f.editor.key(VKEY_END);
    f.editor.key(VKEY_BACK);
    f.editor.key(VKEY_BACK);
    f.editor.type("25");
    f.editor.key(VKEY_HOME);
    // The text goes from "1.5" to "1" by two Backspaces, then to "125", and Home puts the minus in
    // front.
    f.editor.type("-");
    EXPECT_EQ(f.edit->getEditText(), "-125");
    EXPECT_EQ(f.edit->getText(), "1.5") << "the label keeps its text until the edit ends";
    f.editor.key(VKEY_RETURN);
    EXPECT_FALSE(f.edit->isEditingText());
    EXPECT_EQ(f.edit->getText(), "-125");
    EXPECT_EQ(f.editor.frame->getFocusView(), nullptr);
    // The value itself stays 0: the event tells the listener that the text changed.
    ASSERT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "endEdit"}));
}

// The first click selects the whole text: what is typed replaces it, as in every text field.
TEST(TextEdit, TheClickThatGivesTheFocusSelectsAllAndTypingReplacesIt)
{
    EditFixture f;
    f.edit->setText("0.00 m");
    f.editor.click(CPoint(30, 20));
    EXPECT_EQ(f.edit->getSelectedText(), "0.00 m");
    f.editor.type("2.5");
    EXPECT_EQ(f.edit->getEditText(), "2.5");
    // The first character typed removed the selection, so the ones after it are simply inserted.
    EXPECT_EQ(f.edit->getSelectedText(), "");
    f.editor.key(VKEY_RETURN);
    EXPECT_EQ(f.edit->getText(), "2.5");
}

TEST(TextEdit, TabGivesTheFocusToTheNextFieldWithItsTextSelected)
{
    EditFixture f;
    f.other->setText("abc");
    // A control that takes the focus by a click but shows none: Tab passes it over.
    auto* pad = f.editor.add(new CXYPad(CRect(120, 10, 180, 70)));
    // Makes sure the pad is a real candidate; otherwise Tab passing it would prove nothing.
    ASSERT_TRUE(pad->getWantsFocus());
    f.editor.click(CPoint(50, 20));
    f.editor.type("7");
    EXPECT_EQ(f.editor.key(VKEY_TAB), kKeyHandled);
    // The first field's edit ended as Return ends it; the second is edited with all selected.
    EXPECT_EQ(f.edit->getText(), "7");
    // The second field has begun its edit by now, but it has no listener, so nothing more is
    // recorded.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "endEdit"}));
    EXPECT_EQ(f.editor.frame->getFocusView(), f.other);
    EXPECT_EQ(f.other->getSelectedText(), "abc");
    // Wrapping round, and Shift+Tab going back.
    f.editor.key(VKEY_TAB);
    // The second field is the last that Tab stops at, so the next Tab returns to the first.
    EXPECT_EQ(f.editor.frame->getFocusView(), f.edit);
    EXPECT_EQ(f.edit->getSelectedText(), "7");
    f.editor.key(VKEY_TAB, 0, MODIFIER_SHIFT);
    EXPECT_EQ(f.editor.frame->getFocusView(), f.other);
    // Without a focus view, Tab focuses the first field; hidden fields are passed over.
    f.editor.key(VKEY_ESCAPE);
    // Escape gives up the focus along with the edit, which sets up the case without a focus view.
    ASSERT_EQ(f.editor.frame->getFocusView(), nullptr);
    f.edit->setVisible(false);
    f.editor.key(VKEY_TAB);
    EXPECT_EQ(f.editor.frame->getFocusView(), f.other);
}

TEST(TextEdit, SelectionKeysSelectMoveAndReplace)
{
    EditFixture f;
    f.edit->setText("12345");
    f.editor.click(CPoint(50, 20));
    // A selection collapses to its side with an arrow, and Shift extends from the caret.
    f.editor.key(VKEY_LEFT);
    // Everything was selected, so Left puts the caret at the selection's start, not one character
    // back from its end.
    EXPECT_EQ(f.edit->getCaretPosition(), 0u);
    EXPECT_EQ(f.edit->getSelectedText(), "");
    f.editor.key(VKEY_RIGHT, 0, MODIFIER_SHIFT);
    f.editor.key(VKEY_RIGHT, 0, MODIFIER_SHIFT);
    EXPECT_EQ(f.edit->getSelectedText(), "12");
    f.editor.key(VKEY_RIGHT);
    // Right stops at the end of "12"; moving on a character as well would give 3.
    EXPECT_EQ(f.edit->getCaretPosition(), 2u);
    f.editor.key(VKEY_END, 0, MODIFIER_SHIFT);
    EXPECT_EQ(f.edit->getSelectedText(), "345");
    f.editor.key(VKEY_BACK);
    EXPECT_EQ(f.edit->getEditText(), "12");
    // Ctrl+A selects everything; Delete removes the selection.
    EXPECT_EQ(f.editor.key(0, 'a', MODIFIER_CONTROL), kKeyHandled);
    EXPECT_EQ(f.edit->getSelectedText(), "12");
    f.editor.key(VKEY_DELETE);
    EXPECT_EQ(f.edit->getEditText(), "");
    f.editor.type("9");
    // Selects the "9" backwards from the caret, so the typing that follows replaces it.
    f.editor.key(VKEY_HOME, 0, MODIFIER_SHIFT);
    f.editor.type("-3");
    EXPECT_EQ(f.edit->getEditText(), "-3");
    // Other Control chords are not the field's.
    EXPECT_EQ(f.editor.key(0, 'q', MODIFIER_CONTROL), kKeyNotHandled);
    EXPECT_EQ(f.edit->getEditText(), "-3");
}

TEST(TextEdit, ClicksWhileEditingPlaceTheCaretAndDragsSelect)
{
    EditFixture f;
    f.edit->setHoriAlign(kLeftText);
    f.edit->setText("WWWWWW");
    // This click only begins the edit and selects all. The ones after it find the field already
    // editing and place the caret.
    f.editor.click(CPoint(60, 20));
    ASSERT_EQ(f.edit->getSelectedText(), "WWWWWW");
    // Before the first letter, then past the last.
    f.editor.click(CPoint(11, 20));
    // At x = 11 the click is just inside the field's left edge at 10, ahead of the first letter.
    EXPECT_EQ(f.edit->getCaretPosition(), 0u);
    EXPECT_EQ(f.edit->getSelectedText(), "");
    f.editor.click(CPoint(108, 20));
    EXPECT_EQ(f.edit->getCaretPosition(), 6u);
    f.editor.drag(CPoint(11, 20), CPoint(108, 20));
    EXPECT_EQ(f.edit->getSelectedText(), "WWWWWW");
    f.editor.click(CPoint(11, 20));
    // The plain click set the caret to 0; with Shift held the second one extends from there to 6.
    f.editor.click(CPoint(108, 20), CButtonState(kLButton | kShift));
    EXPECT_EQ(f.edit->getSelectedText(), "WWWWWW");
    f.editor.click(CPoint(11, 20));
    f.editor.click(CPoint(30, 20), CButtonState(kLButton | kDoubleClick));
    // The text is one unbroken word, so this holds whether a double click takes the word or the
    // whole text.
    EXPECT_EQ(f.edit->getSelectedText(), "WWWWWW");
    EXPECT_TRUE(f.edit->isEditingText());
}

TEST(TextEdit, DrawsTheSelectionBehindTheText)
{
    EditFixture f;
    f.edit->setHoriAlign(kLeftText);
    f.edit->setBackColor(kBlackCColor);
    f.edit->setFontColor(kWhiteCColor);
    f.edit->setSelectionColor(kBlueCColor);
    f.edit->setText("0000");
    f.editor.click(CPoint(50, 20));
    // Inside the selection, between the letters' strokes, the selection colour shows; after the
    // text the field's background.
    f.editor.screen->renderAll();
    int blue = 0;
    // Row 20 is the field's middle, where glyph strokes cover part of the selection. Only pure
    // blue counts, so a few such pixels are enough.
    for (int x = 10; x < 40; ++x)
        blue += f.editor.screen->getPixel(x, 20) == kBlueCColor;
    EXPECT_GT(blue, 3);
    EXPECT_EQ(f.editor.pixelAt(CPoint(100, 20)), kBlackCColor);
    // End drops the selection while the edit goes on, so the blue must disappear from the same
    // columns.
    f.editor.key(VKEY_END);
    f.editor.screen->renderAll();
    for (int x = 10; x < 40; ++x)
        EXPECT_NE(f.editor.screen->getPixel(x, 20), kBlueCColor) << x;
}

TEST(TextEdit, EscapeCancelsAndTellsNobody)
{
    EditFixture f;
    f.editor.click(CPoint(50, 20));
    f.editor.type("999");
    f.editor.key(VKEY_ESCAPE);
    EXPECT_EQ(f.edit->getText(), "1.5");
    // The edit still closes for the listener, but without a valueChanged, as the typed text is
    // thrown away.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit"}));
}

TEST(TextEdit, LosingTheFocusEndsTheEditAsReturnDoes)
{
    EditFixture f;
    f.editor.click(CPoint(50, 20));
    f.editor.key(VKEY_END);
    f.editor.type("7");
    f.editor.click(CPoint(50, 60)); // into the other field
    EXPECT_EQ(f.edit->getText(), "1.57");
    EXPECT_TRUE(f.other->isEditingText());
    // The first field's edit is complete, with its change reported, although no Return was
    // pressed.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "endEdit"}));
}

TEST(TextEdit, CaretMovesOverWholeCharactersAndDeleteRemovesAtIt)
{
    EditFixture f;
    f.edit->setText("a\xC3\xA9z"); // a, e acute (two bytes), z
    f.editor.click(CPoint(50, 20));
    f.editor.key(VKEY_END);
    f.editor.key(VKEY_LEFT);
    f.editor.key(VKEY_LEFT);
    // From the end, Left passes z and then both bytes of the accented letter. Stepping by bytes
    // would stop at 2, inside that letter.
    EXPECT_EQ(f.edit->getCaretPosition(), 1u);
    f.editor.key(VKEY_DELETE);
    // Both bytes go at once; removing only one would leave invalid UTF-8.
    EXPECT_EQ(f.edit->getEditText(), "az");
    f.editor.key(VKEY_END);
    f.editor.key(0, 0x20AC); // the euro sign, typed as a code point
    // The code point is stored as its three UTF-8 bytes, and the Backspace below takes all three
    // away.
    EXPECT_EQ(f.edit->getEditText(), "az\xE2\x82\xAC");
    f.editor.key(VKEY_BACK);
    EXPECT_EQ(f.edit->getEditText(), "az");
    f.editor.key(0, 7); // a control character inserts nothing
    EXPECT_EQ(f.edit->getEditText(), "az");
}

TEST(TextEdit, ImmediateTextChangeReportsEachKey)
{
    EditFixture f;
    f.edit->setImmediateTextChange(true);
    f.editor.click(CPoint(50, 20));
    f.editor.key(VKEY_END);
    f.editor.type("9");
    // Unlike in an ordinary edit, the label's text follows before Return is pressed.
    EXPECT_EQ(f.edit->getText(), "1.59");
    f.editor.key(VKEY_RETURN);
    // One valueChanged is for the typed 9 and the other for Return, which reports again although
    // the text is the same.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "valueChanged 0", "endEdit"}));
}

TEST(TextEdit, DrawsTheTextBeingTyped)
{
    EditFixture f;
    // Starting empty means that any ink found must come from the typed letters, which are not yet
    // committed.
    f.edit->setText("");
    f.edit->setFontColor(kGreenCColor);
    f.editor.click(CPoint(50, 20));
    f.editor.type("WWW");
    EXPECT_GE(inkColumns(f.editor, CRect(10, 10, 110, 30)).first, 0);
}

} // namespace
} // namespace VSTGUI
