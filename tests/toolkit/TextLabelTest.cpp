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
    // Renders first, so that the pixels read are those of the current state. The result is {-1,
    // -1} when no pixel of the area is green enough. Callers therefore set a green font; black
    // ground and frame have no green and do not count.
    editor.screen->renderAll();
    int first = -1, last = -1;
    for (int x = static_cast<int>(r.left); x < r.right; ++x)
        for (int y = static_cast<int>(r.top); y < r.bottom; ++y)
            if (editor.screen->getPixel(x, y).green > 128) {
                // Columns are walked from left to right, so the first hit is the leftmost and the
                // last one written is the rightmost.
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
        // A new editor for each alignment, so no text of the previous round is left in the pixels.
        OffscreenEditor editor(220, 50);
        auto* label = editor.add(new CTextLabel(area, "Velmora"));
        label->setFontColor(kGreenCColor);
        label->setBackColor(kBlackCColor);
        // The frame would otherwise be able to count as ink at the very edge of the area.
        label->setFrameColor(kBlackCColor);
        label->setHoriAlign(align);
        label->setTextInset(CPoint(5, 0));
        const auto [first, last] = inkColumns(editor, area);
        ASSERT_GE(first, 0) << align;
        if (align == kLeftText) {
            // The inset moves the left limit from 10 to 15. The few pixels allowed beyond it leave
            // room for the blank margin of the first glyph.
            EXPECT_GE(first, 15);
            EXPECT_LT(first, 19);
        } else if (align == kRightText) {
            // On the right the limit is 210 - 5 = 205, which makes 204 the last column the text
            // may touch.
            EXPECT_LE(last, 204);
            EXPECT_GT(last, 200);
        } else {
            // The middle of 10..210 is 110; the tolerance covers the uneven margins of the outer
            // glyphs.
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
    // A point near the corner, away from the letter: alpha 0 means that neither background nor
    // frame has been painted there.
    EXPECT_EQ(editor.pixelAt(CPoint(5, 5)).alpha, 0);
}

// Two fields, so that a click into the second can take the focus from the first. The second has no
// listener, which keeps the recorded events to those of the first.
struct EditFixture {
    EditFixture()
    {
        edit = editor.add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 4, "1.5"));
        other = editor.add(new CTextEdit(CRect(10, 50, 110, 70), nullptr, 5, ""));
    }
    RecordingListener listener;
    OffscreenEditor editor{200, 100};
    CTextEdit* edit;
    CTextEdit* other;
};

TEST(TextEdit, TypingAndReturnReportTheNewText)
{
    EditFixture f;
    // The click opens the edit with the caret behind the last character. Two backspaces turn "1.5"
    // into "1", typing gives "125", and the minus goes in front after Home.
    f.editor.click(CPoint(50, 20));
    ASSERT_TRUE(f.edit->isEditingText());
    EXPECT_EQ(f.editor.frame->getFocusView(), f.edit);
    f.editor.key(VKEY_BACK);
    f.editor.key(VKEY_BACK);
    f.editor.type("25");
    f.editor.key(VKEY_HOME);
    f.editor.type("-");
    EXPECT_EQ(f.edit->getEditText(), "-125");
    EXPECT_EQ(f.edit->getText(), "1.5") << "the label keeps its text until the edit ends";
    f.editor.key(VKEY_RETURN);
    EXPECT_FALSE(f.edit->isEditingText());
    EXPECT_EQ(f.edit->getText(), "-125");
    EXPECT_EQ(f.editor.frame->getFocusView(), nullptr);
    // The number reported is the control's value, which typing leaves at 0. A listener that wants
    // the new text has to ask getText for it.
    ASSERT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "endEdit"}));
}

TEST(TextEdit, EscapeCancelsAndTellsNobody)
{
    EditFixture f;
    f.editor.click(CPoint(50, 20));
    f.editor.type("999");
    f.editor.key(VKEY_ESCAPE);
    EXPECT_EQ(f.edit->getText(), "1.5");
    // beginEdit still gets its endEdit, so a listener that pairs the two stays balanced; the
    // missing valueChanged is what marks the cancel.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit"}));
}

TEST(TextEdit, LosingTheFocusEndsTheEditAsReturnDoes)
{
    EditFixture f;
    f.editor.click(CPoint(50, 20));
    f.editor.type("7");
    // The first field has to finish and take over its text before the second one starts its own
    // edit.
    f.editor.click(CPoint(50, 60)); // into the other field
    EXPECT_EQ(f.edit->getText(), "1.57");
    EXPECT_TRUE(f.other->isEditingText());
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "endEdit"}));
}

TEST(TextEdit, CaretMovesOverWholeCharactersAndDeleteRemovesAtIt)
{
    EditFixture f;
    // The z ends the hex escape. A letter from a to f in its place would be read as part of the
    // byte.
    f.edit->setText("a\xC3\xA9z"); // a, e acute (two bytes), z
    f.editor.click(CPoint(50, 20));
    f.editor.key(VKEY_LEFT);
    f.editor.key(VKEY_LEFT);
    // Two steps left from the end pass z and then both bytes of the accented letter; a caret
    // moving by bytes would stop at 2, inside the letter.
    EXPECT_EQ(f.edit->getCaretPosition(), 1u);
    // Delete has to remove both bytes, or a broken UTF-8 sequence would stay behind.
    f.editor.key(VKEY_DELETE);
    EXPECT_EQ(f.edit->getEditText(), "az");
    f.editor.key(VKEY_END);
    f.editor.key(0, 0x20AC); // the euro sign, typed as a code point
    EXPECT_EQ(f.edit->getEditText(), "az\xE2\x82\xAC");
    // The euro sign takes three bytes in UTF-8, and one backspace removes the three together.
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
    f.editor.type("9");
    // The label's text follows while the edit is still open, unlike in the default mode.
    EXPECT_EQ(f.edit->getText(), "1.59");
    f.editor.key(VKEY_RETURN);
    // One report for the key and one more for Return, although the text did not change in between.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0", "valueChanged 0", "endEdit"}));
}

TEST(TextEdit, DrawsTheTextBeingTyped)
{
    EditFixture f;
    // Starts from an empty field, so the text found afterwards cannot be the old one.
    f.edit->setText("");
    f.edit->setFontColor(kGreenCColor);
    f.editor.click(CPoint(50, 20));
    f.editor.type("WWW");
    EXPECT_GE(inkColumns(f.editor, CRect(10, 10, 110, 30)).first, 0);
}

} // namespace
} // namespace VSTGUI
