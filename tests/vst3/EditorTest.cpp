// The editor through the built bundle, as a Linux host opens it: the view made by the controller,
// given a frame that offers a run loop of the test's own, attached to an X window of the test's
// own under the X server of $DISPLAY (./test.sh starts Xvfb), driven by the host's automation and
// by input injected through the server.
#include "BundleFixture.h"
#include "HostPlugFrame.h"
#include "X11TestDisplay.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::HostPlugFrame;
using VST3Host::RecordingComponentHandler;
using VSTGUI::CPoint;
using VSTGUI::testing::TestDisplay;

// Readable and comparable view rectangles (found by argument-dependent lookup).
namespace Steinberg {
inline std::ostream& operator<<(std::ostream& os, const ViewRect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace Steinberg

namespace {

constexpr ParamID kX = 2;
constexpr ParamID kScaleGUI = 0x20005;

// Where the bundled editor has its X slider (frame coordinates at 100 %): 220 wide at 60, 48, with a
// handle 12 wide, so the handle's centre is at 66 + 208 n.
constexpr int kSliderTop = 48;
constexpr int kSliderHeight = 20;
double handleCentreOf(double normalized) { return 66 + 208 * normalized; }

class EditorTest : public HostedInstance {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (./test.sh starts Xvfb)";
        ASSERT_TRUE(display.isOpen());
        HostedInstance::SetUp();
        parent = display.createParent(50, 50, 700, 400, 0xff00ff);
    }
    void TearDown() override
    {
        view = nullptr;
        if (parent)
            display.destroy(parent);
        HostedInstance::TearDown();
    }

    // Makes the view, gives it the frame and attaches it to the parent window.
    tresult attach(HostPlugFrame& plugFrame)
    {
        if (!view)
            view = owned(plugin->controller()->createView("editor"));
        if (!view)
            return kInternalError;
        view->setFrame(&plugFrame);
        return view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), kPlatformTypeX11EmbedWindowID);
    }
    // Lets the editor handle what arrived and draw (the run loop served for a moment).
    void settle(int ms = 150)
    {
        display.sync();
        frame.runFor(ms);
        display.sync();
    }
    // Whether the parent has no child window left; the toolkit's connection is not ours, so the
    // server may take a moment to have done what it sent.
    bool parentIsEmpty(xcb_window_t window)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            display.sync();
            if (display.children(window).empty())
                return true;
            usleep(10000);
        }
        return false;
    }
    // The editor's child window in the parent, or 0.
    xcb_window_t editorWindow()
    {
        const auto children = display.children(parent);
        return children.empty() ? 0 : children.front();
    }
    // The centre of the X slider's handle in the editor window (pixels at the given zoom), found
    // by its orange: -1 when none is seen.
    double handleCentre(double zoom = 1.0)
    {
        const int top = static_cast<int>((kSliderTop + kSliderHeight / 2) * zoom);
        const auto row = display.image(editorWindow(), 0, static_cast<int16_t>(top), static_cast<uint16_t>(300 * zoom), 1);
        double sum = 0;
        int count = 0;
        for (size_t x = 0; x < row.size(); ++x) {
            const uint32_t p = row[x];
            if (((p >> 16) & 0xff) > 200 && (p & 0xff) < 80) {
                sum += static_cast<double>(x);
                ++count;
            }
        }
        return count ? sum / count / zoom : -1;
    }
    CPoint onScreen(double x, double y) { return CPoint(50 + x, 50 + y); }

    TestDisplay display;
    xcb_window_t parent = 0;
    HostPlugFrame frame;
    IPtr<IPlugView> view;
};

TEST_F(EditorTest, OnlyTheX11WindowTypeIsTaken)
{
    view = owned(plugin->controller()->createView("editor"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (const char* type : {kPlatformTypeNSView, kPlatformTypeHWND, kPlatformTypeHIView, "x11embedwindowid", ""}) {
        EXPECT_EQ(view->isPlatformTypeSupported(type), kInvalidArgument) << type;
        view->setFrame(&frame);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), type), kResultFalse) << type;
    }
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kInvalidArgument);
    EXPECT_TRUE(display.children(parent).empty());
    EXPECT_EQ(frame.registrationsMade(), 0u);
}

TEST_F(EditorTest, WithoutARunLoopThereIsNoEditor)
{
    HostPlugFrame bare(false);
    EXPECT_EQ(attach(bare), kResultFalse);
    ViewRect size(1, 1, 1, 1);
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 0, 0));
    EXPECT_TRUE(bare.resizes.empty());
    EXPECT_TRUE(display.children(parent).empty());
    EXPECT_EQ(view->removed(), kResultTrue);
}

TEST_F(EditorTest, OpensInTheHostsWindowAtTheTemplatesSize)
{
    view = owned(plugin->controller()->createView("editor"));
    ViewRect size(1, 1, 1, 1);
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 0, 0));
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);

    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_THAT(frame.resizes, ::testing::ElementsAre(ViewRect(0, 0, 400, 200)));
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 400, 200));
    EXPECT_GE(frame.eventHandlerCount(), 1u);
    EXPECT_GE(frame.timerCount(), 1u);

    ASSERT_NE(editorWindow(), 0u);
    const VSTGUI::CRect area = display.rootRect(editorWindow());
    EXPECT_EQ(area.getWidth(), 400);
    EXPECT_EQ(area.getHeight(), 200);
    // The panel and what is drawn on it; none of the parent's magenta shows through.
    const auto pixels = display.image(editorWindow(), 0, 0, 400, 200);
    const uint32_t panel = pixels[2 * 400 + 2];
    EXPECT_NE(panel, 0xff00ffu);
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [panel](uint32_t p) { return p != panel; }), 1000);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff00ffu), 0);

    // The view keeps its size: a host's proposal comes back as the view's own.
    ViewRect proposal(10, 10, 900, 700);
    EXPECT_EQ(view->checkSizeConstraint(&proposal), kResultFalse);
    EXPECT_EQ(proposal, ViewRect(10, 10, 400, 200));
    EXPECT_EQ(view->canResize(), kResultFalse);

    // A size the host imposes resizes the window; nothing is scaled.
    ViewRect imposed(0, 0, 500, 250);
    EXPECT_EQ(view->onSize(&imposed), kResultTrue);
    EXPECT_EQ(view->onSize(nullptr), kResultTrue);
    settle();
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, imposed);
    EXPECT_EQ(display.rootRect(editorWindow()).getWidth(), 500);
    EXPECT_NEAR(handleCentre(), handleCentreOf(1.0), 1.5); // X at its default, drawn at 100 %
    EXPECT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(view->removed(), kResultTrue);
}

TEST_F(EditorTest, HostAutomationMovesTheControls)
{
    plugin->controller()->setParamNormalized(kX, 0.5);
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_NEAR(handleCentre(), handleCentreOf(0.5), 1.5);
    plugin->controller()->setParamNormalized(kX, 0.75);
    settle();
    EXPECT_NEAR(handleCentre(), handleCentreOf(0.75), 1.5);
    plugin->controller()->setParamNormalized(kX, 0.0);
    settle();
    EXPECT_NEAR(handleCentre(), handleCentreOf(0.0), 1.5);
    view->removed();
    // Removed: a change reaches no control (and nothing breaks).
    plugin->controller()->setParamNormalized(kX, 1.0);
}

TEST_F(EditorTest, ADragReachesTheHostAsBeginPerformEnd)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    componentHandler.edits.clear();
    const double y = kSliderTop + kSliderHeight / 2;
    display.moveTo(onScreen(handleCentreOf(0.5), y));
    display.button(1, true);
    settle(60);
    for (int step = 1; step <= 4; ++step) {
        display.moveTo(onScreen(handleCentreOf(0.5) + 13 * step, y));
        settle(30);
    }
    display.button(1, false);
    settle();

    const auto& edits = componentHandler.edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, RecordingComponentHandler::Edit::kBegin);
    EXPECT_EQ(edits.back().kind, RecordingComponentHandler::Edit::kEnd);
    for (size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i].id, kX) << i;
        if (i > 0 && i + 1 < edits.size()) {
            EXPECT_EQ(edits[i].kind, RecordingComponentHandler::Edit::kPerform) << i;
        }
    }
    EXPECT_NEAR(edits[edits.size() - 2].value, 0.75, 0.01);
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), 0.75, 0.01);
    view->removed();
}

TEST_F(EditorTest, EveryScaleResizesTheHostWindow)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    // The host's window follows what the view asks for (the child window is the editor's own).
    const int sizes[][2] = {{259, 129}, {300, 150}, {340, 170}, {400, 200}, {500, 250}, {600, 300}};
    for (int index = 5; index >= 0; --index) {
        frame.resizes.clear();
        plugin->controller()->setParamNormalized(kScaleGUI, index / 5.0);
        settle(80);
        ASSERT_EQ(frame.resizes.size(), 1u) << "index " << index;
        EXPECT_EQ(frame.resizes[0], ViewRect(0, 0, sizes[index][0], sizes[index][1])) << "index " << index;
        ViewRect size;
        view->getSize(&size);
        EXPECT_EQ(size, frame.resizes[0]);
        const VSTGUI::CRect area = display.rootRect(editorWindow());
        EXPECT_NEAR(area.getWidth(), sizes[index][0], 1) << "index " << index;
        EXPECT_NEAR(area.getHeight(), sizes[index][1], 1) << "index " << index;
    }
    // At giant the handle is drawn at 150 % (X starts at its default, 4 m).
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    EXPECT_NEAR(handleCentre(1.5), handleCentreOf(1.0), 1.5);
    view->removed();
}

TEST_F(EditorTest, AttachedAgainAfterRemovalWorksAsTheFirstTime)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_EQ(view->removed(), kResultTrue);
    EXPECT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u);
    EXPECT_TRUE(parentIsEmpty(parent));

    plugin->controller()->setParamNormalized(kX, 0.25);
    frame.resizes.clear();
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_THAT(frame.resizes, ::testing::ElementsAre(ViewRect(0, 0, 400, 200)));
    EXPECT_NEAR(handleCentre(), handleCentreOf(0.25), 1.5);
    view->removed();
}

TEST_F(EditorTest, AHundredOpeningsLeaveNothingBehind)
{
    display.sync();
    const size_t clients = display.clientCount();
    const auto resources = display.resourceTotals();
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0)
            view = nullptr; // now and then a fresh view
        ASSERT_EQ(attach(frame), kResultTrue) << i;
        frame.runFor(1);
        ASSERT_EQ(view->removed(), kResultTrue) << i;
        ASSERT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u) << "opening " << i;
    }
    EXPECT_TRUE(parentIsEmpty(parent));
    EXPECT_GE(frame.registrationsMade(), 200u);
    // Every opening's connection and what it made on the server are gone.
    EXPECT_EQ(display.clientCount(), clients);
    EXPECT_EQ(display.resourceTotals(), resources);
}

// The module ends the toolkit at its last unload and starts it afresh at the next load; the
// module really goes (nothing of the toolkit keeps it in the process).
TEST_F(EditorTest, TheModuleLoadedAgainOpensItsEditorAgain)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    view->removed();
    view = nullptr;
    const std::string path = module->path();
    plugin.reset();
    module.reset();
    EXPECT_FALSE(VST3Host::PluginModule::isLoaded(path));

    std::string error;
    module = VST3Host::PluginModule::load(velmoraBundlePath(), error);
    ASSERT_TRUE(module) << error;
    plugin = makeInstance();
    ASSERT_TRUE(plugin);
    frame.resizes.clear();
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_EQ(frame.resizes.size(), 1u);
    EXPECT_NEAR(handleCentre(), handleCentreOf(1.0), 1.5);
    view->removed();
}

TEST_F(EditorTest, TwoInstancesHaveIndependentEditors)
{
    auto second = makeInstance();
    ASSERT_TRUE(second);
    HostPlugFrame secondFrame;
    const xcb_window_t secondParent = display.createParent(50, 500, 700, 400, 0x00ff00);
    IPtr<IPlugView> secondView = owned(second->controller()->createView("editor"));
    secondView->setFrame(&secondFrame);

    ASSERT_EQ(attach(frame), kResultTrue);
    ASSERT_EQ(secondView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(secondParent)),
                                   kPlatformTypeX11EmbedWindowID),
              kResultTrue);
    settle();
    secondFrame.runFor(100);

    // Giant on the first: only the first asks for a new size.
    secondFrame.resizes.clear();
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    EXPECT_TRUE(secondFrame.resizes.empty());
    EXPECT_EQ(display.rootRect(display.children(secondParent).front()).getWidth(), 400);

    // Closing the first leaves the second registered and drawing.
    view->removed();
    EXPECT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u);
    EXPECT_GE(secondFrame.eventHandlerCount(), 1u);
    second->controller()->setParamNormalized(kX, 1.0);
    secondFrame.runFor(150);
    display.sync();
    EXPECT_FALSE(display.children(secondParent).empty());
    secondView->removed();
    EXPECT_EQ(secondFrame.eventHandlerCount() + secondFrame.timerCount(), 0u);
    secondView = nullptr;
    display.destroy(secondParent);
}

} // namespace
