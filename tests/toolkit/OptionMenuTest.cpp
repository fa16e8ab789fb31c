// COptionMenu: entries, the pop-up list chosen by mouse and keys, and what it shows.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;

// A 300 x 300 editor with one menu of four entries, its box from (10, 10) to (110, 30), which the
// tests' coordinates rely on. The members are ready before the constructor's body uses them,
// although they are declared below it.
struct MenuFixture {
    MenuFixture()
    {
        menu = editor.add(new COptionMenu(CRect(10, 10, 110, 30), &listener, 9));
        for (const char* title : {"tiny", "small", "normal", "large"})
            menu->addEntry(title);
    }
    // Declared before the editor so that it is destroyed after it: the menu holds its address.
    RecordingListener listener;
    OffscreenEditor editor{300, 300};
    COptionMenu* menu;
};

// Clicks inside the menu's box and returns the list, or null when the frame shows no modal view of
// that type. Each opening needs a fresh call.
COptionMenuPopup* openPopup(MenuFixture& f)
{
    f.editor.click(CPoint(50, 20));
    return dynamic_cast<COptionMenuPopup*>(f.editor.frame->getModalView());
}

TEST(OptionMenu, EntriesAndRange)
{
    MenuFixture f;
    EXPECT_EQ(f.menu->getNbEntries(), 4);
    EXPECT_FLOAT_EQ(f.menu->getMax(), 3) << "the range follows the entries";
    EXPECT_EQ(f.menu->getEntry(2)->getTitle(), "normal");
    EXPECT_EQ(f.menu->getEntry(4), nullptr);
    EXPECT_EQ(f.menu->getEntry(-1), nullptr);
    f.menu->addEntry("first", 0);
    f.menu->addEntry("last", 99);
    // Index 0 inserts in front, while 99 lies past the end and appends, giving index 5 of six
    // entries.
    EXPECT_EQ(f.menu->getEntry(0)->getTitle(), "first");
    EXPECT_EQ(f.menu->getEntry(5)->getTitle(), "last");
    f.menu->setValue(1);
    // The entry inserted in front moved "tiny" from index 0 to 1.
    EXPECT_EQ(f.menu->getDisplayText(), "tiny");
    f.menu->removeAllEntry();
    EXPECT_EQ(f.menu->getNbEntries(), 0);
    EXPECT_EQ(f.menu->getDisplayText(), "");
    EXPECT_FALSE(f.menu->popup()) << "nothing to show";
}

TEST(OptionMenu, ShowsADropDownMarkAndPopsUpInItsOwnColours)
{
    MenuFixture f;
    // The colours all differ, so a sampled pixel tells which setter it came from.
    const CColor text(230, 234, 239), field(15, 18, 22), frame(59, 67, 78), panel(27, 31, 36), accent(79, 209, 197);
    // Without colours of its own the list takes the menu's.
    EXPECT_EQ(f.menu->getPopupBackColor(), f.menu->getBackColor());
    EXPECT_EQ(f.menu->getCheckColor(), f.menu->getFontColor());
    f.menu->setFontColor(text);
    f.menu->setBackColor(field);
    f.menu->setFrameColor(frame);
    f.menu->setPopupBackColor(panel);
    f.menu->setCheckColor(accent);
    f.menu->setValue(2);

    // The mark: at the right end, beside the title, in the font colour on the field.
    const CRect mark = f.menu->getDropDownMarkRect();
    // The menu's right edge is at 110, so the mark keeps at least 6 pixels from it; 60 is the
    // middle of the box.
    EXPECT_LE(mark.right, 110 - 6);
    EXPECT_GT(mark.left, 60);
    EXPECT_GT(mark.getHeight(), 2);
    EXPECT_LE(f.menu->getTitleRect().right, mark.left);
    EXPECT_EQ(f.editor.pixelAt(CPoint(mark.getCenter().x, mark.top + 1)), text);
    EXPECT_EQ(f.editor.pixelAt(CPoint(mark.getCenter().x, mark.bottom + 2)), field);

    COptionMenuPopup* popup = openPopup(f);
    ASSERT_NE(popup, nullptr);
    // Moves with no button held: hovering alone must highlight the entry.
    f.editor.move(popup->entryRect(1).getCenter(), 0);
    ASSERT_EQ(popup->getHighlighted(), 1);
    const auto besideText = [&](int index) {
        const CRect r = popup->entryRect(index);
        // Three pixels from the right edge, clear of these short titles, so the entry's background
        // is read.
        return f.editor.pixelAt(CPoint(r.right - 3, r.getCenter().y));
    };
    EXPECT_EQ(besideText(0), panel) << "an entry";
    const CColor lit = besideText(1);
    EXPECT_NE(lit, panel) << "the entry under the pointer";
    // The highlight's red must lie strictly between the panel's 27 and the text's 230; its exact
    // shade is left open.
    EXPECT_LT(lit.red, text.red);
    EXPECT_GT(lit.red, panel.red);
    const CRect chosen = popup->entryRect(2);
    EXPECT_EQ(f.editor.pixelAt(CPoint(chosen.left + 5, chosen.getCenter().y)), accent) << "the chosen entry's mark";
    EXPECT_EQ(besideText(2), panel);
}

TEST(OptionMenu, ClickOpensTheListAndAClickOnAnEntryChoosesIt)
{
    MenuFixture f;
    COptionMenuPopup* popup = openPopup(f);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(f.menu->isEditing());
    const CRect third = popup->entryRect(2);
    EXPECT_GE(third.top, 30) << "below the menu";
    f.editor.move(third.getCenter(), 0);
    EXPECT_EQ(popup->getHighlighted(), 2);
    f.editor.click(third.getCenter());
    EXPECT_EQ(f.editor.frame->getModalView(), nullptr);
    EXPECT_EQ(f.menu->getCurrentIndex(), 2);
    // The edit begins when the list opens and ends when it closes, with the one change reported in
    // between.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 2", "endEdit"}));
}

TEST(OptionMenu, PressOutsideOrEscapeDismissesWithoutAChange)
{
    MenuFixture f;
    openPopup(f);
    f.editor.click(CPoint(290, 290));
    EXPECT_EQ(f.editor.frame->getModalView(), nullptr);
    openPopup(f);
    f.editor.key(VKEY_ESCAPE);
    EXPECT_EQ(f.editor.frame->getModalView(), nullptr);
    EXPECT_EQ(f.menu->getCurrentIndex(), 0);
    // Each of the two openings gives a balanced pair, with no valueChanged between.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit", "beginEdit", "endEdit"}));
}

TEST(OptionMenu, KeysMoveThroughChoosableEntries)
{
    MenuFixture f;
    f.menu->getEntry(1)->setEnabled(false);
    // The entries are now tiny, small (disabled), the separator, normal and large, so Down from 0
    // lands on 3.
    f.menu->addSeparator(2);
    openPopup(f);
    f.editor.key(VKEY_DOWN); // skips the disabled entry and the separator
    f.editor.key(VKEY_RETURN);
    EXPECT_EQ(f.menu->getCurrentIndex(), 3);
    // Focused and closed, Up and Down choose directly.
    f.editor.frame->setFocusView(f.menu);
    f.editor.key(VKEY_UP);
    // Up from 3 passes the separator and the disabled entry and ends at 0.
    EXPECT_EQ(f.menu->getCurrentIndex(), 0);
    EXPECT_EQ(f.listener.values, (std::vector<float>{3, 0}));
}

TEST(OptionMenu, ItemsPerColumnLaysTheListOutInColumns)
{
    MenuFixture f;
    f.menu->setNbItemsPerColumn(2);
    COptionMenuPopup* popup = openPopup(f);
    ASSERT_NE(popup, nullptr);
    // With two to a column, entries 0 and 1 fill the first and 2 and 3 the second, so entry 2
    // stands beside entry 0.
    EXPECT_EQ(popup->entryRect(2).top, popup->entryRect(0).top);
    EXPECT_GT(popup->entryRect(2).left, popup->entryRect(0).left);
    // Choosing a disabled entry or a separator does nothing.
    f.menu->getEntry(3)->setEnabled(false);
    f.editor.click(popup->entryRect(3).getCenter());
    // The list stays open, which lets the next click still choose from it.
    EXPECT_NE(f.editor.frame->getModalView(), nullptr);
    f.editor.click(popup->entryRect(1).getCenter());
    EXPECT_EQ(f.menu->getCurrentIndex(), 1);
}

TEST(OptionMenu, ListNearTheBottomOpensAbove)
{
    RecordingListener listener;
    OffscreenEditor editor(200, 100);
    // The menu ends at 90 in an editor 100 high, which leaves 10 pixels below: too few for three
    // entries.
    auto* menu = editor.add(new COptionMenu(CRect(10, 70, 100, 90), &listener, 1));
    for (int i = 0; i < 3; ++i)
        menu->addEntry("entry " + std::to_string(i));
    editor.click(CPoint(20, 80));
    auto* popup = editor.frame->getModalView();
    ASSERT_NE(popup, nullptr);
    // The menu's top is at 70, so the list may touch the menu but not cover it.
    EXPECT_LE(popup->getViewSize().bottom, 70);
}

TEST(OptionMenu, ClosingTheFrameWhileOpenEndsTheEdit)
{
    MenuFixture f;
    openPopup(f);
    f.editor.frame->close();
    // A host that was told of a beginEdit must get its endEdit even when the window goes away.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit"}));
}

} // namespace
} // namespace VSTGUI
