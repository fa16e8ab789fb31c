// The view tree under a frame: coordinates, hit testing and mouse routing with capture, the
// frame's zoom on drawing and on events, invalidation, observers, focus and keyboard hooks.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI {
namespace {

using testing::OffscreenEditor;

// Records the mouse calls it gets, with the points as given.
class ProbeView : public CView {
public:
    // The default result claims the press. Passing kMouseEventNotHandled gives a probe that still
    // records the press but lets the search go on to the view below it.
    explicit ProbeView(const CRect& size, CMouseEventResult downResult = kMouseEventHandled)
        : CView(size), downResult(downResult)
    {
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        calls.push_back("down");
        points.push_back(where);
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        // Moves with no button held are left out of the record, so hovering shows up only as
        // "entered" and "exited".
        if (buttons.getButtonState() == 0)
            return kMouseEventNotHandled;
        calls.push_back("moved");
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        calls.push_back("up");
        points.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override
    {
        // Hover, key and focus calls add no point, so an index into calls matches the same index
        // in points only while nothing but down, moved and up has been recorded.
        calls.push_back("entered");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override
    {
        calls.push_back("exited");
        return kMouseEventHandled;
    }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        // The character is written as its number: 'a' gives "key 97".
        calls.push_back("key " + std::to_string(key.character));
        return kKeyHandled;
    }
    void takeFocus() override { calls.push_back("takeFocus"); }
    void looseFocus() override { calls.push_back("looseFocus"); }
    void draw(CDrawContext* context) override
    {
        // The whole view is filled with one opaque colour, so a single pixel tells whether the
        // probe was drawn there, clipped away or blended.
        context->setFillColor(kRedCColor);
        context->drawRect(viewSize, kDrawFilled);
        CView::draw(context);
    }

    CMouseEventResult downResult;
    std::vector<std::string> calls;
    std::vector<CPoint> points;
};

// One object can stand in for three kinds of listener, and all of them write to the same list, so
// a test can compare the order of events as well as their number. The frame is given the plain
// address of a local variable, so each test that registers one unregisters it before it goes out
// of scope.
class RecordingObserver : public IViewAddedRemovedObserver, public IMouseObserver, public IKeyboardHook {
public:
    void onViewAdded(CFrame*, CView* view) override { events.push_back(name(view) + " added"); }
    void onViewRemoved(CFrame*, CView* view) override { events.push_back(name(view) + " removed"); }
    void onMouseEntered(CView* view, CFrame*) override { events.push_back(name(view) + " entered"); }
    void onMouseExited(CView* view, CFrame*) override { events.push_back(name(view) + " exited"); }
    CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&) override
    {
        events.emplace_back("mouse down");
        // The event is already recorded at this point, so a swallowed press still appears in the
        // list.
        return swallowMouse ? kMouseEventHandled : kMouseEventNotHandled;
    }
    int32_t onKeyDown(const VstKeyCode& code, CFrame*) override
    {
        events.push_back("hook " + std::to_string(code.character));
        // Only 'h' is claimed. Any other character is recorded and passed on, which lets one hook
        // test both paths.
        return code.character == 'h' ? kKeyHandled : kKeyNotHandled;
    }
    int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return kKeyNotHandled; }

    // The tooltip text serves as the view's label, so it has to be set before the event that a
    // test wants to read back.
    std::string name(CView* view) const { return view->getTooltipText(); }
    std::vector<std::string> events;
    bool swallowMouse{false};
};

TEST(ViewTree, ChildPointsAreOffsetByTheContainersOrigin)
{
    OffscreenEditor editor(200, 200);
    auto* outer = editor.add(new CViewContainer(CRect(20, 30, 180, 180)));
    auto* inner = new CViewContainer(CRect(10, 10, 100, 100));
    outer->addView(inner);
    auto* probe = new ProbeView(CRect(5, 5, 25, 25));
    inner->addView(probe);

    // The origins of both containers are taken off: 40 - 20 - 10 = 10 and 50 - 30 - 10 = 10. The
    // probe's own origin (5, 5) stays in, so a local point is compared with the view's size as it
    // stands.
    CPoint p(40, 50); // frame coordinates
    probe->frameToLocal(p);
    EXPECT_EQ(p, CPoint(10, 10)) << "the coordinates of the probe's own size";
    probe->localToFrame(p);
    EXPECT_EQ(p, CPoint(40, 50));
    EXPECT_EQ(probe->translateToGlobal(), CRect(35, 45, 55, 65));

    editor.down(CPoint(40, 50));
    editor.up(CPoint(40, 50));
    ASSERT_EQ(probe->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(probe->points[0], CPoint(10, 10));

    // The edge of a view is exclusive: a press at its right edge misses it.
    probe->calls.clear();
    // x = 55 becomes 55 - 30 = 25, which equals the probe's right edge, so it is the first column
    // outside.
    editor.down(CPoint(55, 50));
    EXPECT_TRUE(probe->calls.empty());
}

TEST(ViewTree, ThePressedViewGetsMovesAndReleaseEvenOutside)
{
    OffscreenEditor editor(100, 100);
    auto* probe = editor.add(new ProbeView(CRect(10, 10, 30, 30)));
    auto* other = editor.add(new ProbeView(CRect(50, 50, 90, 90)));
    editor.down(CPoint(15, 15));
    // The point lies inside the other probe and outside the pressed one. "moved" can only be
    // recorded with a button held, so this call has to send one by default.
    editor.move(CPoint(70, 70));
    editor.up(CPoint(70, 70));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "moved", "up"}));
    // The point arrives as it is, not clamped to the pressed view's bounds.
    EXPECT_EQ(probe->points[1], CPoint(70, 70));
    EXPECT_TRUE(other->calls.empty());
}

TEST(ViewTree, TopmostVisibleMouseEnabledChildTakesThePress)
{
    OffscreenEditor editor(100, 100);
    auto* below = editor.add(new ProbeView(CRect(0, 0, 50, 50)));
    // Both probes cover the same area, so only the order of adding decides: the later one lies on
    // top.
    auto* above = editor.add(new ProbeView(CRect(0, 0, 50, 50)));
    editor.click(CPoint(5, 5));
    EXPECT_EQ(above->calls.size(), 2u);
    EXPECT_TRUE(below->calls.empty());

    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the list could not be deduced.
    for (auto hide : {+[](CView* v) { v->setVisible(false); }, +[](CView* v) { v->setMouseEnabled(false); },
                      +[](CView* v) { v->setAlphaValue(0); }}) {
        // All three properties are restored first, so each pass tests one reason alone. The last
        // pass leaves the alpha at 0, which keeps this probe out of the way of the check after the
        // loop.
        above->setVisible(true);
        above->setMouseEnabled(true);
        above->setAlphaValue(1);
        hide(above);
        below->calls.clear();
        above->calls.clear();
        editor.click(CPoint(5, 5));
        EXPECT_TRUE(above->calls.empty());
        EXPECT_EQ(below->calls.size(), 2u);
    }

    // A view that does not handle the press lets the one below have it.
    auto* passive = editor.add(new ProbeView(CRect(0, 0, 50, 50), kMouseEventNotHandled));
    below->calls.clear();
    editor.down(CPoint(5, 5));
    EXPECT_EQ(passive->calls.size(), 1u);
    EXPECT_EQ(below->calls, std::vector<std::string>{"down"});
}

TEST(ViewTree, ZoomedFrameScalesDrawingAndMapsEventsBack)
{
    OffscreenEditor editor(100, 50, 1.5);
    EXPECT_EQ(editor.frame->getViewSize(), CRect(0, 0, 150, 75));
    EXPECT_EQ(editor.screen->getWidth(), 150);
    // At 1.5 the probe covers pixels 30 to 60 across and 15 to 30 down, with the far edges
    // excluded. So (59, 29) is the last red pixel and (60, 30) is still transparent.
    auto* probe = editor.add(new ProbeView(CRect(20, 10, 40, 20)));
    editor.screen->renderAll();
    EXPECT_EQ(editor.screen->getPixel(30, 15), kRedCColor) << "(20, 10) at 150 %";
    EXPECT_EQ(editor.screen->getPixel(59, 29), kRedCColor);
    EXPECT_EQ(editor.screen->getPixel(60, 30), CColor(0, 0, 0, 0));

    // The press goes straight to the screen in window pixels, so the frame has to divide by the
    // zoom: 45 / 1.5 = 30 and 22.5 / 1.5 = 15.
    editor.screen->mouseDown(CPoint(45, 22.5), kLButton); // window pixels
    ASSERT_EQ(probe->points.size(), 1u);
    EXPECT_EQ(probe->points[0], CPoint(30, 15));
}

TEST(ViewTree, ContainersDrawTheirBackgroundThenChildrenWithTheirAlpha)
{
    OffscreenEditor editor(100, 100);
    auto* container = editor.add(new CViewContainer(CRect(10, 10, 90, 90)));
    container->setBackgroundColor(kBlueCColor);
    auto* faded = new ProbeView(CRect(0, 0, 20, 20));
    faded->setAlphaValue(0.5f);
    container->addView(faded);
    // In frame coordinates this child starts at (80, 80) and would reach (210, 210), but the
    // container ends at 90. That makes (89, 89) its last visible pixel.
    auto* clipped = new ProbeView(CRect(70, 70, 200, 200)); // reaches past the container
    container->addView(clipped);
    // This point is (40, 40) inside the container, between the two children, so only the
    // background can colour it.
    EXPECT_EQ(editor.pixelAt(CPoint(50, 50)), kBlueCColor);
    const CColor blend = editor.pixelAt(CPoint(15, 15));
    EXPECT_NEAR(blend.red, 128, 2) << "half the red over the blue";
    EXPECT_NEAR(blend.blue, 127, 2);
    EXPECT_EQ(editor.pixelAt(CPoint(89, 89)), kRedCColor);
    EXPECT_EQ(editor.pixelAt(CPoint(90, 90)).alpha, 0) << "children are clipped to their container";
    // No render call stands between this change and the next read, so the check relies on pixelAt
    // bringing the picture up to date.
    container->setTransparency(true);
    EXPECT_EQ(editor.pixelAt(CPoint(50, 50)).alpha, 0);
}

TEST(ViewTree, InvalidatingAViewQueuesItsPixelsAtTheZoom)
{
    OffscreenEditor editor(100, 50, 1.5);
    auto* container = editor.add(new CViewContainer(CRect(10, 10, 90, 40)));
    auto* probe = new ProbeView(CRect(5, 5, 15, 10));
    container->addView(probe);
    // Rendering first empties the queue of what adding the views put there, so the single
    // rectangle counted below comes from the probe alone.
    editor.screen->render();
    EXPECT_TRUE(editor.screen->getInvalidRects().empty());

    probe->invalid();
    ASSERT_EQ(editor.screen->getInvalidRects().size(), 1u);
    // The exact area is (22.5, 22.5, 37.5, 30). Rounding outwards keeps the half-covered pixels at
    // the edges in the redraw.
    EXPECT_EQ(editor.screen->getInvalidRects()[0], CRect(22.0, 22.0, 38.0, 30.0)) << "(15, 15, 25, 20) at 150 %, rounded out";

    // A part outside its container is not redrawn; a hidden view queues nothing.
    editor.screen->clearInvalidRects();
    // The rectangle is in the container's coordinates and may exceed the probe's own size. It
    // becomes (80, 10, 210, 20) in the frame, is cut at the container's right edge 90, and times
    // 1.5 gives (120, 15, 135, 30).
    probe->invalidRect(CRect(70, 0, 200, 10));
    EXPECT_EQ(editor.screen->getInvalidRects()[0], CRect(120, 15, 135, 30));
    editor.screen->clearInvalidRects();
    probe->setVisible(false);
    // Cleared again after hiding, so that anything setVisible queues is not mistaken for the work
    // of invalid().
    editor.screen->clearInvalidRects();
    probe->invalid();
    EXPECT_TRUE(editor.screen->getInvalidRects().empty());

    // setDirty schedules a redraw; drawing clears the flag.
    probe->setVisible(true);
    editor.screen->render();
    probe->setDirty(true);
    EXPECT_FALSE(editor.screen->getInvalidRects().empty());
    // No render call is made here: the idle pass alone has to leave the probe clean.
    editor.frame->idle();
    EXPECT_FALSE(probe->isDirty());
}

TEST(ViewTree, ObserversHearOfViewsAddedAndRemovedChildrenFirst)
{
    OffscreenEditor editor(100, 100);
    RecordingObserver observer;
    editor.frame->registerViewAddedRemovedObserver(&observer);
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    container->setTooltipText("container");
    auto* child = new CView(CRect(0, 0, 10, 10));
    child->setTooltipText("child");
    // The child joins a container that is not yet in the frame, so no event comes now. Both
    // "added" events follow when the container is added, parent first; removal runs the other way
    // round.
    container->addView(child);
    EXPECT_FALSE(child->isAttached()) << "not in a frame's tree yet";
    editor.frame->addView(container);
    EXPECT_TRUE(child->isAttached());
    EXPECT_EQ(child->getFrame(), editor.frame);
    // The checks after this use only the recorded strings, not the pointers to the removed views.
    editor.frame->removeAll();
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"container added", "child added", "child removed", "container removed"}));
    editor.frame->unregisterViewAddedRemovedObserver(&observer);
}

TEST(ViewTree, MouseObserversSeePressesAndHover)
{
    OffscreenEditor editor(100, 100);
    RecordingObserver observer;
    editor.frame->registerMouseObserver(&observer);
    auto* probe = editor.add(new ProbeView(CRect(10, 10, 30, 30)));
    probe->setTooltipText("probe");
    // The explicit 0 means no button, which makes these moves hover. The second stays within the
    // probe and so must not cause another "entered"; the third leaves it.
    editor.move(CPoint(15, 15), 0);
    editor.move(CPoint(16, 16), 0);
    editor.move(CPoint(50, 50), 0);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"entered", "exited"}));
    editor.down(CPoint(15, 15));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"probe entered", "probe exited", "mouse down"}));

    observer.swallowMouse = true;
    probe->calls.clear();
    editor.down(CPoint(15, 15));
    EXPECT_TRUE(probe->calls.empty()) << "an observer that handles the press keeps it from the views";
    editor.frame->unregisterMouseObserver(&observer);
}

TEST(ViewTree, KeysGoToHooksThenTheFocusView)
{
    OffscreenEditor editor(100, 100);
    RecordingObserver hook;
    editor.frame->registerKeyboardHook(&hook);
    auto* probe = editor.add(new ProbeView(CRect(10, 10, 30, 30)));
    // The hook sees this key although no view has the focus, which accounts for the first of the
    // two "hook 97" entries below.
    EXPECT_EQ(editor.key(0, 'a'), kKeyNotHandled) << "no focus view";
    editor.frame->setFocusView(probe);
    EXPECT_EQ(editor.key(0, 'a'), kKeyHandled);
    EXPECT_EQ(editor.key(0, 'h'), kKeyHandled);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"takeFocus", "key 97"})) << "the hook kept 'h'";
    EXPECT_EQ(hook.events, (std::vector<std::string>{"hook 97", "hook 97", "hook 104"}));
    editor.frame->unregisterKeyboardHook(&hook);

    // A press on a view that wants keys gives it the focus.
    auto* wantsKeys = editor.add(new ProbeView(CRect(40, 40, 60, 60)));
    wantsKeys->setWantsFocus(true);
    editor.click(CPoint(50, 50));
    EXPECT_EQ(editor.frame->getFocusView(), wantsKeys);
    editor.frame->setFocusView(probe);

    // A press elsewhere takes the focus away; removing the focus view clears it.
    editor.click(CPoint(80, 80));
    EXPECT_EQ(editor.frame->getFocusView(), nullptr);
    EXPECT_EQ(probe->calls.back(), "looseFocus");
    editor.frame->setFocusView(probe);
    // The frame must drop its focus pointer here, or it would go on naming a view that has left
    // the tree.
    editor.frame->removeView(probe);
    EXPECT_EQ(editor.frame->getFocusView(), nullptr);
}

TEST(ViewTree, ModalViewTakesEveryEvent)
{
    OffscreenEditor editor(100, 100);
    auto* probe = editor.add(new ProbeView(CRect(0, 0, 100, 100)));
    // This view is not added to the frame by hand; setModalView puts it in the tree and takes it
    // out again, as the count of one view at the end shows.
    auto* modal = new ProbeView(CRect(40, 40, 60, 60));
    ASSERT_TRUE(editor.frame->setModalView(modal));
    // Held by an owning pointer, so the refused view is released when the test ends.
    auto second = makeOwned<ProbeView>(CRect());
    EXPECT_FALSE(editor.frame->setModalView(second)) << "one at a time";
    // The point is outside the modal view but inside the probe, so position plays no part in who
    // gets the click. The key arrives as well, without a "takeFocus" before it.
    editor.click(CPoint(5, 5));
    editor.key(0, 'x');
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(modal->calls, (std::vector<std::string>{"down", "up", "key 120"}));
    editor.frame->setModalView(nullptr);
    EXPECT_EQ(editor.frame->getNbViews(), 1u);
    editor.click(CPoint(5, 5));
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST(ViewTree, FrameOpensOffscreenOnlyWithoutAParentWindow)
{
    auto frame = SharedPointer<CFrame>::adopt(new CFrame(CRect(5, 5, 105, 55), nullptr));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 100, 50)) << "a frame's origin is (0, 0)";
    // Only the address matters: it stands for a parent window that is not null. The refused call
    // must leave the frame closed, since the next open has to succeed.
    int window = 0;
    EXPECT_FALSE(frame->open(&window, kX11EmbedWindowID)) << "no window system yet";
    EXPECT_TRUE(frame->open(nullptr));
    EXPECT_FALSE(frame->open(nullptr)) << "already open";
    // An assertion, because the pointer is dereferenced below.
    ASSERT_NE(OffscreenPlatformFrame::of(frame), nullptr);
    frame->setSize(300, 120);
    EXPECT_EQ(OffscreenPlatformFrame::of(frame)->getWidth(), 300);
    CRect size;
    frame->getSize(size);
    EXPECT_EQ(size, CRect(0, 0, 300, 120));
    EXPECT_FALSE(frame->setSize(-1, 5));
    // NaN needs its own case: every ordered comparison with it is false, so a plain test for
    // negative sizes would let it through.
    EXPECT_FALSE(frame->setSize(std::nan(""), 5));
    // 1e12 does not fit a 32-bit integer, so the width has to be limited before it is converted.
    // The frame accepts the size while its screen stops at 32767 pixels.
    EXPECT_TRUE(frame->setSize(1e12, 1)) << "a frame larger than any image is drawn in part";
    EXPECT_EQ(OffscreenPlatformFrame::of(frame)->getWidth(), 32767);
    frame->setSize(10, 10);
}

} // namespace
} // namespace VSTGUI
