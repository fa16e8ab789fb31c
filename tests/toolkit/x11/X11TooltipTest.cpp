// Tooltips on the X server: after the delay a top-level override-redirect window shows the text
// below the pointer without taking the pointer from the frame, and it is destroyed on a press,
// when the pointer moves to another view's tooltip or leaves the editor.
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VSTGUI {
namespace {

using testing::EmbeddedEditor;

constexpr uint32_t kDelay = 300;
// The fixture's knob (10..50 x 30..70, tooltip "Near-field distance") and vertical slider
// (60..80 x 30..150), in frame coordinates.
const CPoint kOnKnob(30, 50);
const CPoint kOnSlider(70, 90);

class X11Tooltip : public testing::EmbeddedEditorTest {
protected:
    void SetUp() override
    {
        EmbeddedEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        editor->frame->enableTooltips(true, kDelay);
        editor->find<CVerticalSlider>()->setTooltipText("X position\nin metres");
        editor->settle();
    }

    const X11TooltipWindow* tooltip() const { return editor->window->getTooltip(); }
    bool waitForTooltip()
    {
        const bool shown = testing::runOwnLoopUntil([&] { return tooltip() != nullptr; });
        editor->settle();
        return shown;
    }
    bool isTopLevel(xcb_window_t window)
    {
        const auto windows = display.children(display.root());
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

TEST_F(X11Tooltip, ShownBelowThePointerAfterTheDelayAndGoneOnAPress)
{
    const auto resources = display.resourceTotals();
    const CPoint pointer = editor->onScreen(kOnKnob);
    display.moveTo(pointer);
    editor->settle();
    EXPECT_EQ(tooltip(), nullptr) << "not before the delay";
    ASSERT_TRUE(waitForTooltip());

    const xcb_window_t window = tooltip()->getWindow();
    EXPECT_TRUE(isTopLevel(window));
    EXPECT_TRUE(display.isOverrideRedirect(window)) << "placed without a window manager";
    const CRect area = display.rootRect(window);
    EXPECT_EQ(area, tooltip()->getScreenRect());
    EXPECT_GT(area.top, pointer.y) << "below the pointer";
    EXPECT_FALSE(area.pointInside(pointer)) << "never under the pointer";
    EXPECT_GT(area.getWidth(), 40) << "wide enough for its text";

    // The box: its border, its background and light text on it.
    const auto pixels = display.image(window, 0, 0, static_cast<uint16_t>(area.getWidth()),
                                      static_cast<uint16_t>(area.getHeight()));
    EXPECT_EQ(pixels.front(), 0x6c7684u) << "border";
    EXPECT_EQ(pixels[2 * static_cast<size_t>(area.getWidth()) + 2], 0x2b3038u) << "background";
    const auto light = std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
        return ((p >> 16) & 0xff) > 180 && ((p >> 8) & 0xff) > 180 && (p & 0xff) > 180;
    });
    EXPECT_GT(light, 20) << "text drawn";

    // The frame keeps the pointer: moving over the knob keeps the tooltip, a press takes it away.
    display.moveTo(editor->onScreen(kOnKnob + CPoint(3, 3)));
    editor->settle();
    ASSERT_NE(tooltip(), nullptr);
    EXPECT_EQ(tooltip()->getWindow(), window);
    display.click(editor->onScreen(kOnKnob + CPoint(3, 3)));
    editor->settle();
    EXPECT_EQ(tooltip(), nullptr);
    EXPECT_FALSE(isTopLevel(window)) << "its window is destroyed";
    EXPECT_EQ(display.resourceTotals(), resources) << "nothing left on the server";
}

TEST_F(X11Tooltip, GoneWhenThePointerMovesOnOrLeaves)
{
    display.moveTo(editor->onScreen(kOnKnob));
    ASSERT_TRUE(waitForTooltip());
    const xcb_window_t knobTooltip = tooltip()->getWindow();
    const CRect oneLine = display.rootRect(knobTooltip);

    display.moveTo(editor->onScreen(kOnSlider));
    editor->settle();
    EXPECT_EQ(tooltip(), nullptr) << "another view's tooltip waits for its delay";
    EXPECT_FALSE(isTopLevel(knobTooltip));
    ASSERT_TRUE(waitForTooltip());
    EXPECT_EQ(editor->frame->getTooltipSupport()->getView(), editor->find<CVerticalSlider>());
    EXPECT_GT(display.rootRect(tooltip()->getWindow()).getHeight(), oneLine.getHeight()) << "two lines";

    const xcb_window_t sliderTooltip = tooltip()->getWindow();
    display.moveTo(CPoint(5, 5));
    editor->settle();
    EXPECT_EQ(tooltip(), nullptr) << "the pointer left the editor";
    EXPECT_FALSE(isTopLevel(sliderTooltip));
}

// At the frame's 150 % the tooltip's text, padding and lines are 150 % too, in the frame's colours.
TEST_F(X11Tooltip, DrawnAtTheFramesZoomInItsColours)
{
    editor->frame->setTooltipColors(CColor(27, 31, 36), CColor(59, 67, 78), CColor(230, 234, 239));
    display.moveTo(editor->onScreen(kOnKnob));
    ASSERT_TRUE(waitForTooltip());
    const CRect area = display.rootRect(tooltip()->getWindow());
    const std::vector<std::string> lines{editor->find<CAnimKnob>()->getTooltipText()};
    const CPoint zoomed = X11TooltipWindow::boxSize(lines, 1.5), plain = X11TooltipWindow::boxSize(lines);
    EXPECT_EQ(area.getWidth(), zoomed.x);
    EXPECT_EQ(area.getHeight(), zoomed.y);
    EXPECT_NEAR(zoomed.y, plain.y * 1.5, 1.0);
    EXPECT_NEAR(zoomed.x, plain.x * 1.5, 0.1 * plain.x);

    const auto pixels = display.image(tooltip()->getWindow(), 0, 0, static_cast<uint16_t>(area.getWidth()),
                                      static_cast<uint16_t>(area.getHeight()));
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.front(), 0x3b434eu) << "border";
    EXPECT_EQ(pixels[2 * static_cast<size_t>(area.getWidth()) + 2], 0x1b1f24u) << "background";
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xe6eaefu), 10) << "text";
}

TEST(X11TooltipPlacement, BelowThePointerOrAboveItAtTheScreensEdge)
{
    const CPoint box(100, 22), screen(1280, 1024);
    const struct {
        CPoint pointer;
        CRect expected;
    } cases[] = {
        {CPoint(200, 300), CRect(200, 322, 300, 344)},
        {CPoint(1250, 300), CRect(1180, 322, 1280, 344)}, // moved left at the right edge
        {CPoint(200, 1010), CRect(200, 982, 300, 1004)},  // above at the bottom
        {CPoint(-20, 5), CRect(0, 27, 100, 49)},
    };
    for (const auto& c : cases) {
        const CRect placed = X11TooltipWindow::placement(c.pointer, box, screen);
        EXPECT_EQ(placed, c.expected) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_FALSE(placed.pointInside(c.pointer));
    }
}

} // namespace
} // namespace VSTGUI
