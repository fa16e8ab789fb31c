// The X11 platform frame in a window made by the test, as a host makes it: its place in the
// window tree, its pixels against the offscreen rendering, dirty-area and exposure redraws,
// resizing, refusals, the host's run loop serving it, a hundred openings without leftovers and
// two frames at once.
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace VSTGUI {
namespace {

using testing::EmbeddedEditor;
using testing::imageDifference;
using testing::TestDisplay;

using X11Frame = testing::X11TestCase;

// The iterator's own descriptor for the directory is counted too. It is in each count alike, so
// two counts can still be compared.
size_t openDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Waits (briefly) for the server to notice connections that went away.
template <class Condition>
bool eventually(Condition condition)
{
    // At most 200 waits of 10 ms, about two seconds. The loop ends early once the condition holds.
    for (int i = 0; i < 200 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked again here, so the condition has to be one that can be evaluated repeatedly, and a
    // change during the last wait still counts.
    return condition();
}

TEST_F(X11Frame, IsAChildOfTheHostWindowShowingWhatTheOffscreenFrameShows)
{
    EmbeddedEditor editor(display, 1.5);
    ASSERT_NE(editor.window, nullptr);
    EXPECT_EQ(display.children(editor.parent), std::vector<xcb_window_t>{editor.window->getWindow()});
    // The template is 400 x 200, so at 1.5 the window is 600 x 300, placed at the parent's default
    // position of (100, 100).
    EXPECT_EQ(display.rootRect(editor.window->getWindow()), CRect(100, 100, 700, 400));
    EXPECT_FALSE(display.isOverrideRedirect(editor.window->getWindow()));
    const auto pixels = editor.windowPixels();
    EXPECT_TRUE(pixels == editor.referencePixels()) << imageDifference(pixels, editor.referencePixels(), 600);
}

TEST_F(X11Frame, RedrawsDirtyAreasOnlyAndRepaintsExposedAreasFromItsImage)
{
    EmbeddedEditor editor(display, 1.5);
    const xcb_window_t window = editor.window->getWindow();
    // A mark on the window, over the XY pad, that only a redraw of the pad would paint over.
    display.fill(window, 420, 120, 60, 60, 0x00ff00);
    editor.find<CVerticalSlider>()->setValue(3);
    // The twin gets the same value, or the reference would show the old slider.
    editor.twin<CVerticalSlider>()->setValue(3);
    editor.settle();
    const auto reference = editor.referencePixels();
    const auto pixels = editor.windowPixels();
    // The image is stored row by row, 600 pixels wide, so this is the point (430, 130), inside the
    // mark. Had the whole window been redrawn, the mark would be gone.
    EXPECT_EQ(pixels[130 * 600 + 430], 0x00ff00u) << "the pad was not dirty";
    // The slider, at 60..80 x 30..150 in frame coordinates, shows its new value.
    for (int y = 45; y < 225; y += 3)
        for (int x = 90; x < 120; x += 3)
            ASSERT_EQ(pixels[y * 600 + x], reference[y * 600 + x]) << "slider pixel (" << x << ", " << y << ")";
    // The exposed area, 400..500 x 100..200, covers the whole mark. The frame's image never
    // contained it, so repainting from there removes it, and the reference taken earlier is still
    // the right one.
    display.expose(window, 400, 100, 100, 100);
    editor.settle();
    const auto repainted = editor.windowPixels();
    EXPECT_TRUE(repainted == reference) << imageDifference(repainted, reference, 600);
}

TEST_F(X11Frame, FollowsTheFramesSize)
{
    EmbeddedEditor editor(display, 1.0);
    editor.frame->setSize(500, 260);
    // Both frames are resized, since the comparison below needs images of equal size.
    editor.reference->setSize(500, 260);
    editor.settle();
    EXPECT_EQ(display.rootRect(editor.window->getWindow()), CRect(100, 100, 600, 360));
    const auto pixels = editor.windowPixels();
    EXPECT_TRUE(pixels == editor.referencePixels()) << imageDifference(pixels, editor.referencePixels(), 500);
}

TEST_F(X11Frame, DoesNotOpenWithoutAWindowAServerOrASupportedType)
{
    const xcb_window_t parent = display.createParent(0, 0, 50, 50);
    // A window ID is a 32-bit number, while open() takes a pointer: it is widened to pointer size
    // first.
    auto asParent = [](xcb_window_t w) { return reinterpret_cast<void*>(uintptr_t(w)); };
    auto frame = makeOwned<CFrame>(CRect(0, 0, 40, 40), nullptr);
    EXPECT_FALSE(frame->open(asParent(0x3ffffff0), kX11EmbedWindowID)) << "no such window";
    EXPECT_FALSE(frame->open(asParent(parent), kHWND)) << "not a window type of this platform";
    // Copied into a string, as the pointer from getenv may not outlive the setenv below.
    const std::string display_name = std::getenv("DISPLAY");
    setenv("DISPLAY", ":4711", 1);
    EXPECT_FALSE(frame->open(asParent(parent), kX11EmbedWindowID)) << "no X server there";
    // Put back before the last open(), which needs the real server again.
    setenv("DISPLAY", display_name.c_str(), 1);
    // The refused attempts leave neither an open state nor a child window, and the same frame
    // object can still be opened below.
    EXPECT_FALSE(frame->isOpen());
    EXPECT_TRUE(display.children(parent).empty());
    ASSERT_TRUE(frame->open(asParent(parent), kDefaultNative)) << "the native type is X11 here";
    EXPECT_EQ(display.children(parent).size(), 1u);
    frame->close();
    display.destroy(parent);
}

TEST_F(X11Frame, AHostThatDestroysItsWindowFirstLeavesAFrameThatStillClosesCleanly)
{
    const xcb_window_t parent = display.createParent(0, 0, 120, 80);
    auto frame = makeOwned<CFrame>(CRect(0, 0, 100, 50), nullptr);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(parent)), kX11EmbedWindowID));
    X11PlatformFrame* window = X11PlatformFrame::of(frame);
    // The X server destroys a window's children with it, so the frame's own window vanishes here
    // without the frame having closed it.
    display.destroy(parent);
    EXPECT_TRUE(window->synchronize());
    // Resizing, invalidating and idling each act on a frame whose window no longer exists. The
    // synchronize() after them makes the server's answers arrive before the check.
    frame->setSize(200, 100);
    frame->invalid();
    frame->idle();
    EXPECT_TRUE(window->synchronize()) << "requests on the vanished window fail quietly";
    frame->close();
    EXPECT_FALSE(frame->isOpen());
}

TEST_F(X11Frame, TheHostsRunLoopServesItsEventsAndIdleDrawing)
{
    auto host = makeOwned<testing::RecordingRunLoop>();
    // Has to be in place before the editor opens, because the frame registers its descriptor and
    // timer when it is opened.
    testing::CurrentRunLoopScope scope(host);
    {
        // The inner block ends the editor while the host's run loop still exists, so that the
        // unregistering can be checked after it.
        EmbeddedEditor editor(display, 1.0);
        ASSERT_EQ(host->eventHandlers.size(), 1u) << "the connection's descriptor";
        ASSERT_EQ(host->timers.size(), 1u) << "the idle timer";
        EXPECT_EQ(getOwnRunLoop()->hasRegistrations(), false);
        // A press on the kick button reaches the frame when the host sees the descriptor readable.
        display.click(editor.onScreen(CPoint(105, 70)));
        const int fd = host->eventHandlers[0].second;
        // The click arrives asynchronously. Each round waits up to 20 ms for the descriptor and
        // then lets the host deliver, for about two seconds at most, ending when the four expected
        // entries are there.
        for (int i = 0; i < 100 && editor.controller.log.size() < 4; ++i) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 20);
            host->fireEvents();
        }
        EXPECT_EQ(editor.controller.log,
                  (std::vector<std::string>{"131076 beginEdit", "131076 valueChanged 1", "131076 valueChanged 0",
                                            "131076 endEdit"}));
        // A value set from outside is drawn at the host's next timer tick.
        editor.find<CVerticalSlider>()->setValue(-3);
        editor.twin<CVerticalSlider>()->setValue(-3);
        // Settling alone would not show that the timer does the drawing, so the host's timers fire
        // first.
        host->fireTimers();
        editor.settle();
        const auto pixels = editor.windowPixels();
        EXPECT_TRUE(pixels == editor.referencePixels()) << imageDifference(pixels, editor.referencePixels(), 400);
    }
    EXPECT_TRUE(host->eventHandlers.empty());
    EXPECT_TRUE(host->timers.empty());
}

TEST_F(X11Frame, OpeningAndClosingAHundredTimesLeavesNothingBehind)
{
    const xcb_window_t parent = display.createParent(0, 0, 120, 80);
    auto description = makeOwned<UIDescription>(CResourceDescription(VELMORA_TOOLKIT_FIXTURES "/editor.uidesc"));
    ASSERT_TRUE(description->parse());
    auto openOnce = [&] {
        // Created inside the lambda, so that the frame object itself is also released after each
        // round and not just its window.
        auto frame = makeOwned<CFrame>(CRect(0, 0, 100, 50), nullptr);
        ASSERT_TRUE(frame->open(reinterpret_cast<void*>(uintptr_t(parent)), kX11EmbedWindowID));
        frame->addView(description->createView("Small", nullptr));
        // Makes the server process the whole opening, drawing included, before the frame closes
        // again.
        X11PlatformFrame::of(frame)->synchronize();
        frame->close();
    };
    openOnce(); // the first opening loads what stays loaded (fonts, keymap tables)
    // The baseline is taken after that first opening; what it loaded for good would otherwise look
    // like a leak.
    const size_t descriptors = openDescriptors();
    const size_t clients = display.clientCount();
    const auto resources = display.resourceTotals();
    for (int i = 0; i < 100; ++i)
        openOnce();
    EXPECT_TRUE(display.children(parent).empty());
    // Descriptors belong to this process and are compared at once. The client and resource counts
    // below are the server's, which learns of a closed connection a little later.
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_TRUE(eventually([&] { return display.clientCount() == clients; })) << display.clientCount();
    EXPECT_TRUE(eventually([&] { return display.resourceTotals() == resources; }));
    // Repeats the comparison by type so that a failure names the type left over. A type absent
    // from the baseline counts as 0 there.
    for (const auto& [type, count] : display.resourceTotals())
        EXPECT_EQ(count, resources.count(type) ? resources.at(type) : 0u) << type;
    display.destroy(parent);
}

TEST_F(X11Frame, ASecondModuleLoadShowsWhatTheFirstShowed)
{
    // As a host that unloads the plug-in and loads it again: exit and init between two editors.
    std::vector<uint32_t> first;
    {
        // The first editor has to be gone before exit(), so only its pixels are kept outside this
        // block.
        EmbeddedEditor editor(display, 1.0);
        first = editor.windowPixels();
        EXPECT_TRUE(first == editor.referencePixels());
    }
    VSTGUI::exit();
    VSTGUI::exit();
    EXPECT_FALSE(isInitialized());
    // As many init calls as exit calls above, before the next editor is built.
    VSTGUI::init(nullptr);
    VSTGUI::init(nullptr);
    EmbeddedEditor editor(display, 1.0);
    EXPECT_TRUE(editor.windowPixels() == first);
}

TEST_F(X11Frame, TwoFramesAtOnceEachKeepTheirOwnWindowAndInput)
{
    // Held by pointer so that it can be destroyed in mid-test. It covers 50..450 x 50..250 on the
    // screen and the second one starts at y 300, so neither hides the other's pixels.
    auto first = std::make_unique<EmbeddedEditor>(display, 1.0, 50, 50);
    EmbeddedEditor second(display, 1.5, 50, 300);
    EXPECT_TRUE(first->windowPixels() == first->referencePixels());
    EXPECT_TRUE(second.windowPixels() == second.referencePixels());
    display.click(second.onScreen(CPoint(105, 70)));
    // Both editors are settled, so a click delivered to the wrong frame would be in the first
    // one's log by now.
    first->settle();
    second.settle();
    EXPECT_TRUE(first->controller.log.empty());
    EXPECT_EQ(second.controller.log.size(), 4u);
    first.reset();
    display.click(second.onScreen(CPoint(105, 70)));
    second.settle();
    // Four more entries for the second click: beginEdit, the values 1 and 0, and endEdit.
    EXPECT_EQ(second.controller.log.size(), 8u) << "the other frame closing changes nothing here";
    EXPECT_TRUE(second.windowPixels() == second.referencePixels());
}

} // namespace
} // namespace VSTGUI
