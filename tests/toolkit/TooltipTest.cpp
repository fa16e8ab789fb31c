// When a frame shows tooltips, windowless: the delay runs on a run loop whose timers the test
// fires by hand, and the offscreen platform frame keeps the tooltip it was asked to show.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace VSTGUI {
namespace {

using testing::CurrentRunLoopScope;
using testing::OffscreenEditor;
using testing::RecordingRunLoop;

// Moves a pointer over a small scene and observes the frame from two sides: the timers it has on
// the recording run loop, and the tooltip held by the offscreen screen. Entering a view with text
// registers a timer, and firing it shows the text; the tests step between these stages with
// hover() and delayPasses(). No real time passes, so a test has to fire the timers before it can
// expect a tooltip.
constexpr uint32_t kDelay = 700;
constexpr CButtonState kNoButton = 0;

// An editor at 150 % with three views: "knob" (10..30), "pad" (40..80) holding an inner view
// without text of its own, and a bare view (90..110) without any.
struct Scene {
    // Members are initialised in the order they are declared, so the loop and its scope exist
    // before the editor does, and on destruction the editor goes first.
    Scene() : loop(makeOwned<RecordingRunLoop>()), scope(loop), editor(120, 60, 1.5)
    {
        editor.frame->enableTooltips(true, kDelay);
        knob = editor.add(new CView(CRect(10, 10, 30, 30)));
        knob->setTooltipText("X position (m)");
        pad = editor.add(new CViewContainer(CRect(40, 10, 80, 50)));
        pad->setTooltipText("Source position");
        // Placed in the pad's coordinates: 40 + 5 and 10 + 5 put it at 45..55 x 15..25 of the
        // frame, so a hover at (50, 20) lands on it and one at (70, 40) on the pad alone.
        inner = new CView(CRect(5, 5, 15, 15));
        pad->addView(inner);
        bare = editor.add(new CView(CRect(90, 10, 110, 30)));
    }

    // Takes frame coordinates; the editor's zoom turns them into window pixels, so (22, 21) at 1.5
    // arrives as (33, 31.5).
    void hover(CPoint where) { editor.move(where, kNoButton); }
    bool shown() const { return editor.screen->isTooltipShown(); }
    const std::string& text() const { return editor.screen->getTooltipText(); }
    // The delay's timer: registered on the loop with the frame's delay.
    bool waiting() const { return loop->timers.size() == 1 && loop->timers.front().second == kDelay; }
    // Stricter than !waiting(), which also holds when a timer runs with another delay.
    bool idle() const { return loop->timers.empty(); }
    void delayPasses() { loop->fireTimers(); }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SharedPointer<RecordingRunLoop> loop;
    CurrentRunLoopScope scope;
    OffscreenEditor editor;
    CView* knob;
    CViewContainer* pad;
    CView* inner;
    CView* bare;
};

TEST(Tooltips, ShownAfterTheDelayBesideThePointer)
{
    Scene s;
    s.hover(CPoint(20, 20));
    EXPECT_TRUE(s.waiting());
    EXPECT_FALSE(s.shown()) << "not before the delay";
    s.hover(CPoint(22, 21));
    EXPECT_TRUE(s.waiting()) << "moving over the same view keeps the delay running";
    s.delayPasses();
    ASSERT_TRUE(s.shown());
    EXPECT_EQ(s.text(), "X position (m)");
    // 22 * 1.5 and 21 * 1.5, the second hover's position; the first would give (30, 30).
    EXPECT_EQ(s.editor.screen->getTooltipPointer(), CPoint(33, 31.5)) << "the last pointer, in window pixels";
    EXPECT_TRUE(s.idle()) << "the delay fires once";
    s.hover(CPoint(25, 25));
    EXPECT_TRUE(s.shown()) << "moving over the view keeps it";
    EXPECT_TRUE(s.idle());
}

TEST(Tooltips, ShownAtTheFramesZoomInItsColours)
{
    Scene s;
    s.hover(CPoint(20, 20));
    s.delayPasses();
    ASSERT_TRUE(s.shown());
    const TooltipStyle plain = s.editor.screen->getTooltipStyle();
    EXPECT_EQ(plain.zoom, 1.5);
    EXPECT_EQ(plain.background, TooltipStyle().background) << "the default colours";

    const CColor background(27, 31, 36), border(59, 67, 78), text(230, 234, 239);
    s.editor.frame->setTooltipColors(background, border, text);
    // The frame's transform and the editor's zoom have to change together. At 0.65 the hover point
    // (60, 20) is sent as (39, 13); with the editor left at 1.5 it would be (90, 30), which the
    // frame would read as about (138, 46), beyond the views.
    s.editor.frame->setTransform(CGraphicsTransform().scale(0.65, 0.65));
    s.editor.zoom = 0.65;
    s.hover(CPoint(60, 20));
    s.delayPasses();
    ASSERT_TRUE(s.shown());
    const TooltipStyle styled = s.editor.screen->getTooltipStyle();
    EXPECT_DOUBLE_EQ(styled.zoom, 0.65);
    EXPECT_EQ(styled.background, background);
    EXPECT_EQ(styled.frame, border);
    EXPECT_EQ(styled.text, text);
}

TEST(Tooltips, TextComesFromTheViewOrTheNearestEnclosingOne)
{
    Scene s;
    const struct {
        CPoint where;
        const char* expected; // null: no tooltip
    } cases[] = {
        {CPoint(20, 20), "X position (m)"},
        {CPoint(50, 20), "Source position"}, // inner, which has none of its own
        {CPoint(70, 40), "Source position"}, // the pad itself
        {CPoint(100, 20), nullptr},          // the bare view
        {CPoint(35, 55), nullptr},           // the frame
    };
    for (const auto& c : cases) {
        // Passing over the empty corner of the frame clears the previous case's tooltip. Without
        // it the third case could pass on the text left by the second, as both expect the pad's.
        s.hover(CPoint(1, 1));
        s.delayPasses();
        s.hover(c.where);
        s.delayPasses();
        EXPECT_EQ(s.shown(), c.expected != nullptr) << c.where.x << ", " << c.where.y;
        if (c.expected) {
            EXPECT_EQ(s.text(), c.expected) << c.where.x << ", " << c.where.y;
        }
    }
    s.inner->setTooltipText("Inner");
    s.hover(CPoint(1, 1));
    s.hover(CPoint(50, 20));
    s.delayPasses();
    EXPECT_EQ(s.text(), "Inner") << "a view's own text comes first";
}

// What takes a shown tooltip away, and whether the delay starts again for another one.
TEST(Tooltips, GoneOnPressLeavingAnotherViewOrRemoval)
{
    const struct {
        const char* what;
        std::function<void(Scene&)> act;
        bool waitsForAnother;
    } cases[] = {
        {"press", [](Scene& t) { t.editor.down(CPoint(20, 20)); }, false},
        {"right press", [](Scene& t) { t.editor.down(CPoint(20, 20), kRButton); }, false},
        {"pointer leaves the frame", [](Scene& t) { t.editor.screen->mouseExited(); }, false},
        {"pointer to a view with another tooltip", [](Scene& t) { t.hover(CPoint(60, 30)); }, true},
        {"pointer to a view without one", [](Scene& t) { t.hover(CPoint(100, 20)); }, false},
        {"view removed", [](Scene& t) { t.editor.frame->removeView(t.knob, true); }, false},
        {"tooltips switched off", [](Scene& t) { t.editor.frame->enableTooltips(false); }, false},
    };
    for (const auto& c : cases) {
        // A new scene for each case, as removing the knob or switching tooltips off would spoil
        // the next one.
        Scene t;
        t.hover(CPoint(20, 20));
        t.delayPasses();
        ASSERT_TRUE(t.shown()) << c.what;
        c.act(t);
        EXPECT_FALSE(t.shown()) << c.what;
        EXPECT_EQ(t.waiting(), c.waitsForAnother) << c.what;
        t.delayPasses();
        EXPECT_EQ(t.shown(), c.waitsForAnother) << c.what;
    }
}

TEST(Tooltips, NothingWaitsWhilePendingIsCancelled)
{
    Scene s;
    // The same events before the delay has passed cancel the wait.
    s.hover(CPoint(20, 20));
    s.editor.down(CPoint(20, 20));
    EXPECT_TRUE(s.idle());
    s.hover(CPoint(20, 20));
    s.editor.screen->mouseExited();
    EXPECT_TRUE(s.idle());
    s.hover(CPoint(20, 20));
    // Comes last because the removal also releases the knob, so no later step may use the pointer.
    s.editor.frame->removeView(s.knob, true);
    EXPECT_TRUE(s.idle());
    s.delayPasses();
    EXPECT_FALSE(s.shown());
}

TEST(Tooltips, AfterAPressTheViewsTooltipWaitsForThePointerToMoveOn)
{
    Scene s;
    s.hover(CPoint(20, 20));
    s.delayPasses();
    s.editor.click(CPoint(20, 20));
    s.hover(CPoint(21, 21));
    EXPECT_TRUE(s.idle()) << "the pressed view's tooltip stays away";
    s.delayPasses();
    EXPECT_FALSE(s.shown());
    // The bare view has no text, so this only takes the pointer off the knob; the return then
    // counts as a fresh entry and starts a delay.
    s.hover(CPoint(100, 20));
    s.hover(CPoint(20, 20));
    s.delayPasses();
    EXPECT_TRUE(s.shown()) << "back after the pointer went elsewhere";
}

TEST(Tooltips, NoneWhileDisabledOrWhileAButtonIsHeld)
{
    Scene s;
    s.editor.move(CPoint(20, 20), kLButton);
    EXPECT_TRUE(s.idle()) << "a drag starts no delay";
    s.editor.frame->enableTooltips(false);
    s.hover(CPoint(20, 20));
    EXPECT_TRUE(s.idle());
    s.editor.frame->enableTooltips(true, 50);
    // The pointer is already over the knob, so it leaves and comes back to enter it with tooltips
    // on. The timer is checked directly because waiting() compares with 700 and this one runs at
    // 50.
    s.hover(CPoint(100, 20));
    s.hover(CPoint(20, 20));
    ASSERT_EQ(s.loop->timers.size(), 1u);
    EXPECT_EQ(s.loop->timers.front().second, 50u) << "the delay given when switching them on";
}

TEST(Tooltips, TheTextAsItIsWhenTheDelayHasPassed)
{
    Scene s;
    s.hover(CPoint(20, 20));
    // Changed while the timer is pending: the text is read when the timer fires, not kept from the
    // hover.
    s.knob->setTooltipText("Changed");
    s.delayPasses();
    EXPECT_EQ(s.text(), "Changed");
    s.hover(CPoint(100, 20));
    s.hover(CPoint(20, 20));
    s.knob->setTooltipText("");
    s.delayPasses();
    EXPECT_FALSE(s.shown()) << "text cleared while waiting";
}

TEST(Tooltips, ClosingTheFrameStopsTheDelay)
{
    Scene s;
    s.hover(CPoint(20, 20));
    ASSERT_TRUE(s.waiting());
    s.editor.frame->close();
    EXPECT_TRUE(s.idle());
}

} // namespace
} // namespace VSTGUI
