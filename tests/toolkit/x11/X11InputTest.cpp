// Input through the X server (XTEST) into a frame at 150 %: a slider drag and a wheel turn give
// what the same gestures give offscreen, a kick button kicks, an option menu's pop-up window is
// chosen from by mouse and keys and dismissed, and a text edit takes the keyboard for a number.
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace VSTGUI {
namespace {

using Log = std::vector<std::string>;
using testing::EmbeddedEditor;
using testing::TestDisplay;

// X keysyms, which the tests hand to the display's key().
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kDown = 0xff54;

class X11Input : public testing::EmbeddedEditorTest {
protected:
    // The offscreen twin's platform frame, fed the same gestures in window pixels.
    OffscreenPlatformFrame* twinScreen() const { return OffscreenPlatformFrame::of(editor->reference); }
    CPoint pixels(CPoint where) const { return CPoint(where.x * kZoom, where.y * kZoom); }
};

TEST_F(X11Input, DraggingASliderAndTurningTheWheelMatchTheOffscreenGestures)
{
    // A vertical drag along the slider's middle, which is at 60..80 x 30..150. The middle point is
    // halfway: (90 + 40) / 2 is 65.
    const CPoint from(70, 90), middle(70, 65), to(70, 40);
    display.drag(editor->onScreen(from), editor->onScreen(to));
    editor->settle();
    OffscreenPlatformFrame* twin = twinScreen();
    twin->mouseDown(pixels(from));
    twin->mouseMoved(pixels(middle));
    twin->mouseMoved(pixels(to));
    twin->mouseUp(pixels(to));
    auto* slider = editor->find<CVerticalSlider>();
    // Without this, the comparison with the twin would also pass if neither slider had moved from
    // 0.
    EXPECT_NE(slider->getValue(), 0.f) << "moved";
    EXPECT_FLOAT_EQ(slider->getValue(), editor->twin<CVerticalSlider>()->getValue());
    ASSERT_FALSE(editor->controller.log.empty());
    EXPECT_EQ(editor->controller.log.front(), "2 beginEdit");
    EXPECT_EQ(editor->controller.log.back(), "2 endEdit");

    // Wheel up once over the horizontal slider (90..210 x 30..50).
    const CPoint over(150, 40);
    display.moveTo(editor->onScreen(over));
    // X reports the wheel as buttons: a press and release of button 4 is one notch up, which the
    // twin receives as a distance of 1.
    display.button(4, true);
    display.button(4, false);
    editor->settle();
    // The twin's pointer is moved over the slider first, with no button held, as the real pointer
    // was.
    twin->mouseMoved(pixels(over), 0);
    twin->mouseWheel(pixels(over), kMouseWheelAxisY, 1.f);
    auto* horizontal = editor->find<CHorizontalSlider>();
    EXPECT_NE(horizontal->getValue(), 0.f);
    EXPECT_FLOAT_EQ(horizontal->getValue(), editor->twin<CHorizontalSlider>()->getValue());
}

TEST_F(X11Input, ClickingAKickButtonKicksOnce)
{
    display.click(editor->onScreen(CPoint(105, 70)));
    editor->settle();
    EXPECT_EQ(editor->controller.log,
              (Log{"131076 beginEdit", "131076 valueChanged 1", "131076 valueChanged 0", "131076 endEdit"}));
    // The button falls back to 0 by itself, which is why the log has two value changes for one
    // click.
    EXPECT_EQ(editor->find<CKickButton>()->getValue(), 0.f);
}

struct MenuUnderTest {
    // The menu belongs to the editor's frame; this struct only points to it and must not outlive
    // the editor. Entries are numbered from 0, so "normal" is 2.
    explicit MenuUnderTest(EmbeddedEditor& editor) : menu(editor.find<COptionMenu>())
    {
        for (const char* title : {"tiny", "small", "normal", "large", "huge", "giant"})
            menu->addEntry(title);
    }
    // The pop-up's window, or 0.
    xcb_window_t popupWindow() const
    {
        auto* popup = X11PlatformFrame::of(menu->getPopupFrame());
        return popup ? popup->getWindow() : 0;
    }
    // The screen position of an entry's middle.
    CPoint entryOnScreen(TestDisplay& display, int index) const
    {
        // Only to be called while the list is open: without a pop-up frame there is no modal view
        // to ask for the entry.
        CFrame* frame = menu->getPopupFrame();
        auto* list = dynamic_cast<COptionMenuPopup*>(frame->getModalView());
        const CRect window = display.rootRect(popupWindow());
        // The entry's rectangle is in frame coordinates. The frame's transform turns its centre
        // into window pixels, and the window's place on the screen is added after that.
        const CPoint middle = frame->getTransform().transform(list->entryRect(index).getCenter());
        return CPoint(window.left + middle.x, window.top + middle.y);
    }
    COptionMenu* menu;
};

TEST_F(X11Input, AMenuEntryIsChosenInThePopUpWindowByMouseOrKeys)
{
    MenuUnderTest m(*editor);
    // The menu sits at 90..210 x 90..110.
    display.click(editor->onScreen(CPoint(150, 100)));
    editor->settle();
    // Kept so that this very window can be looked for again after the list has closed.
    const xcb_window_t popup = m.popupWindow();
    ASSERT_NE(popup, 0u) << "the list is in a window of its own";
    // An override-redirect window is left alone by the window manager, so it stays where the menu
    // puts it.
    EXPECT_TRUE(display.isOverrideRedirect(popup));
    const auto topLevel = display.children(display.root());
    EXPECT_NE(std::find(topLevel.begin(), topLevel.end(), popup), topLevel.end()) << "a top-level window";
    const CRect area = display.rootRect(popup);
    // The menu's lower left corner, (90, 110), is at 100 + 135 = 235 and 100 + 165 = 265 on the
    // screen.
    EXPECT_EQ(area.left, editor->onScreen(CPoint(90, 110)).x);
    EXPECT_EQ(area.top, editor->onScreen(CPoint(90, 110)).y) << "right below the menu";
    // The parent ends at y 400, so the list has to be higher than 135 pixels to pass it.
    EXPECT_GT(area.bottom, display.rootRect(editor->parent).bottom) << "six entries reach beyond the editor";

    display.click(m.entryOnScreen(display, 2));
    editor->settle();
    EXPECT_EQ(m.menu->getCurrentIndex(), 2);
    EXPECT_EQ(m.menu->getPopupFrame(), nullptr);
    const auto after = display.children(display.root());
    EXPECT_EQ(std::find(after.begin(), after.end(), popup), after.end()) << "its window is destroyed";
    EXPECT_EQ(editor->controller.log, (Log{"131077 beginEdit", "131077 valueChanged 2", "131077 endEdit"}));

    // From the keyboard: Down twice, then Return.
    editor->controller.log.clear();
    display.click(editor->onScreen(CPoint(150, 100)));
    editor->settle();
    ASSERT_NE(m.popupWindow(), 0u);
    // The selection starts from the current entry, 2, so two steps down lead to 4.
    display.key(kDown);
    display.key(kDown);
    display.key(kReturn);
    editor->settle();
    EXPECT_EQ(m.menu->getCurrentIndex(), 4);
    EXPECT_EQ(editor->controller.log, (Log{"131077 beginEdit", "131077 valueChanged 4", "131077 endEdit"}));
}

TEST_F(X11Input, EscapeOrAClickOutsideDismissesThePopUpAndTheClickGoesNowhereElse)
{
    MenuUnderTest m(*editor);
    display.click(editor->onScreen(CPoint(150, 100)));
    editor->settle();
    ASSERT_NE(m.popupWindow(), 0u);
    display.key(kEscape);
    editor->settle();
    // Closing without a choice still ends the edit that opening began, but reports no value.
    EXPECT_EQ(m.menu->getPopupFrame(), nullptr);

    display.click(editor->onScreen(CPoint(150, 100)));
    editor->settle();
    ASSERT_NE(m.popupWindow(), 0u);
    // On the kick button, which does not kick: the click only closes the list.
    display.click(editor->onScreen(CPoint(105, 70)));
    editor->settle();
    EXPECT_EQ(m.menu->getPopupFrame(), nullptr);
    EXPECT_EQ(m.menu->getCurrentIndex(), 0);
    // The log was not cleared in between, so it has one pair for each opening. An entry of the
    // kick button, 131076, would show that the click had reached it.
    EXPECT_EQ(editor->controller.log, (Log{"131077 beginEdit", "131077 endEdit", "131077 beginEdit", "131077 endEdit"}));
}

TEST_F(X11Input, ATextEditTakesTheKeyboardForANumberAndGivesItBack)
{
    auto* edit = editor->find<CTextEdit>();
    const xcb_window_t window = editor->window->getWindow();
    // The text edit sits at 90..210 x 120..140.
    display.click(editor->onScreen(CPoint(150, 130)));
    editor->settle();
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_EQ(display.focusedWindow(), window) << "the window took the keyboard";
    display.type("-2.5");
    display.key(kReturn);
    editor->settle();
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(edit->getText(), "-2.5");
    EXPECT_EQ(editor->controller.log, (Log{"2 beginEdit", "2 valueChanged 0", "2 endEdit"}));
    EXPECT_NE(display.focusedWindow(), window) << "and gave it back";

    // The host taking the keyboard ends the edit as Return does. The click selected the text, so
    // what is typed replaces it.
    editor->controller.log.clear();
    display.click(editor->onScreen(CPoint(150, 130)));
    editor->settle();
    EXPECT_EQ(edit->getSelectedText(), "-2.5");
    display.type("5");
    display.focus(editor->parent);
    editor->settle();
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(edit->getText(), "5");
    EXPECT_EQ(editor->controller.log, (Log{"2 beginEdit", "2 valueChanged 0", "2 endEdit"}));
}

} // namespace
} // namespace VSTGUI
