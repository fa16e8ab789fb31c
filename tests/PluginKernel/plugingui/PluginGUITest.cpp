// PluginGUI's life cycle, settings, timer and scaling, through an editor opened offscreen.
#include "OpenedGUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace VSTGUI::testing {
namespace {

using ::testing::ElementsAre;

// The editor view as the GUI sees it, recording the sizes asked for.
struct RecordingWindowFrame : IGUIWindowFrame {
    // Records the request and agrees to it without resizing anything, so a test checks the frame's
    // own size separately, through frameSize.
    bool setWindowSize(double left, double top, double right, double bottom) override
    {
        requests.emplace_back(left, top, right, bottom);
        return true;
    }
    // Answers with the last size asked for, at origin zero, and with 0 x 0 while no request is
    // recorded, which is also the case after a test clears the list.
    bool getWindowSize(double& left, double& top, double& right, double& bottom) override
    {
        left = top = 0;
        right = requests.empty() ? 0 : requests.back().right;
        bottom = requests.empty() ? 0 : requests.back().bottom;
        return true;
    }
    void enableDesigner(bool enable) override { designer.push_back(enable); }

    // Oldest first. Tests read back() for the latest request and compare the whole list where the
    // number of requests matters.
    std::vector<CRect> requests;
    std::vector<bool> designer;
};

const std::string kScaleMenu = R"(<view class="COptionMenu" origin="10, 10" size="80, 20" control-tag="ScaleGUI"/>)";

// The size after zooming: a 400 x 200 template at factor 1.5 gives 600 x 300.
CRect frameSize(const OpenedGUI& g)
{
    CRect size;
    g.frame()->getSize(size);
    return size;
}

TEST(Scale, FactorsAreSinglePrecisionPercents)
{
    // The comparison is exact, so 0.65 and 0.85 are written as their floats widened to double; a
    // factor computed in double precision would fail. 0.75, 1.25 and 1.5 are the same in both
    // precisions. Indices past 5, up to the largest uint32_t, give 1.0.
    const std::pair<uint32_t, double> cases[] = {
        {0, 0.64999997615814209}, {1, 0.75}, {2, 0.85000002384185791}, {3, 1.0},
        {4, 1.25},                {5, 1.5},  {6, 1.0},                 {0xffffffff, 1.0},
    };
    for (const auto& [index, factor] : cases)
        EXPECT_EQ(PluginGUI::zoomFactorOf(index), factor) << "index " << index;
}

TEST(Scale, ResizesTheFrameAndAsksTheWindow)
{
    OpenedGUI g(testDescription(""));
    RecordingWindowFrame window;
    g.gui->setWindowFrame(&window);
    // Each size comes from the unscaled 400 x 200, not from the size before it: index 4 after
    // index 6 gives 500 x 250, and index 1 then gives 300 x 150, not 375 x 187.5.
    const std::pair<uint32_t, CRect> cases[] = {
        {5, CRect(0, 0, 600, 300)}, {3, CRect(0, 0, 400, 200)}, {6, CRect(0, 0, 400, 200)},
        {4, CRect(0, 0, 500, 250)}, {1, CRect(0, 0, 300, 150)},
    };
    for (const auto& [index, size] : cases) {
        g.gui->scaleGUISize(index);
        EXPECT_EQ(frameSize(g), size) << "index " << index;
        EXPECT_EQ(window.requests.back(), size) << "index " << index;
        EXPECT_EQ(g.frame()->getTransform().scaleX, PluginGUI::zoomFactorOf(index));
    }
    // One request per call, even for index 6, which repeats the 400 x 200 that index 3 had just
    // set. A direct call does not skip a size already shown, unlike a host change.
    EXPECT_EQ(window.requests.size(), std::size(cases));
    // The window is declared after the GUI's holder and so destroyed before it; detaching it here
    // keeps the GUI from holding a pointer to a dead object.
    g.gui->setWindowFrame(nullptr);
}

TEST(Scale, AtGiantAClickLandsOnTheScaledControl)
{
    OpenedGUI g(testDescription(
        R"(<view class="CSlider" orientation="horizontal" origin="10, 10" size="200, 20" control-tag="X"/>)"));
    g.gui->scaleGUISize(5);
    g.controller.log.clear();
    g.click(CPoint(160, 20)); // frame coordinates; 240, 30 in window pixels
    // The slider starts at 10 and is 200 wide, so (160 - 10) / 200 = 0.75. If the zoom were not
    // undone for the input, x = 240 would lie beyond the slider's right edge at 210.
    EXPECT_THAT(g.controller.hostEdits(), ElementsAre("begin 2", "perform 2 0.75", "end 2"));
}

TEST(Scale, OpeningAtLargeScalesWhenTheMenuIsBound)
{
    OpenedGUI g(testDescription(kScaleMenu), false);
    // Written straight into the controller before the editor exists, so the opening itself has to
    // pick the value up: 0.8 * 5 = index 4, factor 1.25, 500 x 250.
    g.controller.parameters[kScaleGUITag].normalized = 0.8; // index 4, large
    ASSERT_TRUE(g.open());
    EXPECT_EQ(frameSize(g), CRect(0, 0, 500, 250));
    EXPECT_EQ(g.view<COptionMenu>()->getCurrentIndex(), 4);
}

// A change of "Scale GUI" from the host (automation, its generic editor, a loaded state) sizes
// the editor as the editor's own menu does; a value naming the size shown asks for nothing.
TEST(Scale, EverySizeIsTheNearestPixel)
{
    // 560 x 400 at 0.65f is 363.99998 x 259.99999.
    OpenedGUI g(testDescription(kScaleMenu, "560, 400"));
    RecordingWindowFrame window;
    g.gui->setWindowFrame(&window);
    // Indexed by zoom index. Truncating would give 363 x 259 at index 0, while 0.85f lands
    // slightly above 476 x 340, so rounding up would fail at index 2.
    const CRect sizes[] = {CRect(0, 0, 364, 260), CRect(0, 0, 420, 300), CRect(0, 0, 476, 340),
                           CRect(0, 0, 560, 400), CRect(0, 0, 700, 500), CRect(0, 0, 840, 600)};
    for (uint32_t index = 0; index < std::size(sizes); ++index) {
        g.gui->scaleGUISize(index);
        EXPECT_EQ(frameSize(g), sizes[index]) << "index " << index;
        EXPECT_EQ(window.requests.back(), sizes[index]) << "index " << index;
    }
    g.gui->setWindowFrame(nullptr);
}

TEST(Scale, FollowsTheHostsValueAtTheNextTimerTick)
{
    OpenedGUI g(testDescription(kScaleMenu));
    RecordingWindowFrame window;
    g.gui->setWindowFrame(&window);
    g.host(kScaleGUITag, 1.0);
    // The menu shows the host's choice at once; the size follows at the tick.
    EXPECT_EQ(g.view<COptionMenu>()->getCurrentIndex(), 5);
    EXPECT_TRUE(window.requests.empty());
    EXPECT_EQ(frameSize(g), CRect(0, 0, 400, 200));
    g.gui->idle();
    EXPECT_EQ(frameSize(g), CRect(0, 0, 600, 300));
    // Two values within one tick: the first names the size already shown, the second replaces it
    // with index 0, and 400 x 200 at 0.65 gives 260 x 130.
    g.host(kScaleGUITag, 1.0);
    g.host(kScaleGUITag, 0.0);
    g.gui->idle();
    // The waiting change was used up by the tick before, so this one adds no third request.
    g.gui->idle();
    EXPECT_THAT(window.requests, ElementsAre(CRect(0, 0, 600, 300), CRect(0, 0, 260, 130)));
    g.gui->setWindowFrame(nullptr);
}

TEST(Scale, AHundredHostChangesWithinATickAskForTheLastSizeOnce)
{
    OpenedGUI g(testDescription(kScaleMenu));
    RecordingWindowFrame window;
    g.gui->setWindowFrame(&window);
    // Normalised values are index / 5, so the loop runs through all six sizes again and again,
    // starting with 0.2 for index 1.
    for (int i = 1; i <= 100; ++i)
        g.host(kScaleGUITag, (i % 6) / 5.0);
    EXPECT_TRUE(window.requests.empty());
    g.gui->idle();
    // The hundredth change: 100 % 6 = 4, "large".
    EXPECT_THAT(window.requests, ElementsAre(CRect(0, 0, 500, 250)));
    EXPECT_EQ(frameSize(g), CRect(0, 0, 500, 250));

    // Changes that end on the size shown ask for nothing; the user's own choice waits for no tick
    // and is not undone by a host change that waited.
    window.requests.clear();
    // Index 4 is showing. The values go to 5 and back to 4 before the tick, and only the last one
    // is compared with the size shown.
    g.host(kScaleGUITag, 1.0);
    g.host(kScaleGUITag, 0.8);
    g.gui->idle();
    EXPECT_TRUE(window.requests.empty());
    // Index 0 is left waiting when the direct call sets index 1 at once. The tick must drop the
    // older host value; otherwise a 260 x 130 request would follow.
    g.host(kScaleGUITag, 0.0);
    g.gui->scaleGUISize(1);
    g.gui->idle();
    EXPECT_THAT(window.requests, ElementsAre(CRect(0, 0, 300, 150)));
    g.gui->setWindowFrame(nullptr);
}

TEST(LifeCycle, AFailedOpeningSaysWhy)
{
    auto parameters = testParameters();
    RecordingPlugin core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};

    PluginGUI missing("/nonexistent/PluginGUI.uidesc");
    EXPECT_FALSE(missing.open("Editor", nullptr, &parameters, kDefaultNative, &connector));
    EXPECT_THAT(missing.getOpenError(), ::testing::HasSubstr("\"/nonexistent/PluginGUI.uidesc\" cannot be read"));
    EXPECT_EQ(missing.getFrame(), nullptr);
    // The file is still absent, yet the error names the parameters: a null list is reported ahead
    // of an unreadable description, and the new error replaces the old one.
    EXPECT_FALSE(missing.open("Editor", nullptr, nullptr, kDefaultNative, &connector));
    EXPECT_EQ(missing.getOpenError(), "no parameters were given");
    PluginGUI none("");
    EXPECT_FALSE(none.open("Editor", nullptr, &parameters, kDefaultNative, &connector));
    EXPECT_EQ(none.getOpenError(), "no UI description was given");

    OpenedGUI g(testDescription(""), false);
    EXPECT_FALSE(g.gui->open("NoSuchTemplate", nullptr, &parameters, kDefaultNative, &connector));
    EXPECT_THAT(g.gui->getOpenError(), ::testing::HasSubstr("has no template \"NoSuchTemplate\""));
    // The same object opens after a failed attempt, and success clears the error text.
    EXPECT_TRUE(g.open());
    EXPECT_EQ(g.gui->getOpenError(), "");
}

TEST(Settings, KnobActionChoosesTheKnobMode)
{
    // Without the element or its attribute the mode is circular; a number beyond 2, here 7, is
    // treated like 2.
    const std::pair<std::string, int32_t> cases[] = {
        {"", kCircularMode},
        {R"(<custom><attributes name="Settings"/></custom>)", kCircularMode},
        {R"(<custom><attributes name="Settings" KnobAction="1"/></custom>)", kRelativCircularMode},
        {R"(<custom><attributes name="Settings" KnobAction="2"/></custom>)", kLinearMode},
        {R"(<custom><attributes name="Settings" KnobAction="7"/></custom>)", kLinearMode},
    };
    for (const auto& [settings, mode] : cases) {
        OpenedGUI g(testDescription("", "300, 100", settings));
        EXPECT_EQ(g.gui->getKnobMode(), mode) << settings;
        // 300 differs from the 400 that a GUI reports when its description could not be read, so
        // the width must come from the template.
        EXPECT_EQ(g.gui->getGUIWidth(), 300.f);
        EXPECT_EQ(frameSize(g), CRect(0, 0, 300, 100));
    }
}

TEST(LifeCycle, OpenTellsTheConnectorOnceAndCloseEveryTime)
{
    OpenedGUI g(testDescription(kScaleMenu));
    RecordingWindowFrame window;
    // Attached after the first opening, so whatever the window records comes from the closes and
    // the reopening below.
    g.gui->setWindowFrame(&window);
    g.gui->close();
    g.gui->close();
    std::vector<uint32_t> codes;
    for (const MessageInfo& m : g.core.messages)
        codes.push_back(m.message);
    // The second close finds nothing open and still sends its message.
    EXPECT_THAT(codes, ElementsAre(kGUIOpened, kGUIClosing, kGUIClosing));
    EXPECT_EQ(g.gui->getFrame(), nullptr);
    EXPECT_EQ(g.gui->getControlUpdateReceiver(kScaleGUITag), nullptr);
    EXPECT_TRUE(g.gui->getParameterCopies().empty());

    // Opening again rebuilds everything, and the window hears the size of the new tree.
    ASSERT_TRUE(g.open());
    EXPECT_NE(g.gui->getControlUpdateReceiver(kScaleGUITag), nullptr);
    // One copy more than the list given: the GUI appends a parameter of its own for the preset
    // writer, in last place.
    EXPECT_EQ(g.gui->getParameterCopies().size(), g.parameters.size() + 1);
    EXPECT_EQ(g.gui->getParameterCopies().back()->controlID, kPresetWriterTag);
    EXPECT_EQ(window.requests.back(), CRect(0, 0, 400, 200));
    EXPECT_THAT(window.designer, ElementsAre(false));
    g.gui->setWindowFrame(nullptr);
}

TEST(LifeCycle, CopiesAreTheGUIsOwnWithoutSmoothing)
{
    OpenedGUI g(testDescription(""), false);
    // Set before opening, because the copies are made from the list at that point.
    g.parameters[0]->setSmoothing(true, 20.0);
    ASSERT_TRUE(g.open());
    const PluginParameter& copy = *g.gui->getParameterCopies()[0];
    EXPECT_NE(&copy, g.parameters[0].get());
    EXPECT_FALSE(copy.smoothingEnabled);
}

TEST(LifeCycle, FailuresLeaveNoFrame)
{
    // A missing description: no settings, no size, no editor.
    {
        ScratchFolder folder;
        PluginGUI gui(folder.file("absent.uidesc").c_str());
        PluginGUI::ParameterList parameters = testParameters();
        EXPECT_FALSE(gui.open("Editor", nullptr, &parameters, kDefaultNative, nullptr));
        EXPECT_EQ(gui.getFrame(), nullptr);
        // An opened description without settings gives circular mode, so linear here shows that no
        // settings were taken from the absent file.
        EXPECT_EQ(gui.getKnobMode(), kLinearMode);
        EXPECT_EQ(gui.getGUIWidth(), 400.f);
    }
    // A broken one, a template it lacks, no parameter list.
    OpenedGUI broken("<vstgui-ui-description version=\"1\"><template", false);
    EXPECT_FALSE(broken.open());
    // The XML breaks off inside a tag, and no half-read description is kept.
    EXPECT_EQ(broken.gui->getUIDescription(), nullptr);

    OpenedGUI g(testDescription(""), false);
    EXPECT_FALSE(g.gui->open("NoSuchTemplate", nullptr, &g.parameters, kDefaultNative, &g.connector));
    EXPECT_EQ(g.gui->getFrame(), nullptr);
    EXPECT_FALSE(g.gui->open("Editor", nullptr, nullptr, kDefaultNative, &g.connector));
    EXPECT_EQ(g.gui->getFrame(), nullptr);
    // Both refused openings were given this connector, and neither may announce an editor to the
    // core.
    for (const MessageInfo& m : g.core.messages)
        EXPECT_NE(m.message, uint32_t(kGUIOpened));
}

TEST(Timer, TicksTheConnectorEveryFiftyMilliseconds)
{
    RecordingRunLoop loop;
    // Must be in place before the editor opens, since the timer registers with the run loop
    // current at that time.
    CurrentRunLoopScope scope(&loop);
    OpenedGUI g(testDescription(""));
    ASSERT_EQ(loop.timers.size(), 1u);
    EXPECT_EQ(loop.timers[0].second, 50u);
    // Drops the message sent on opening, so that the count below is of ticks alone.
    g.core.messages.clear();
    loop.fireTimers();
    loop.fireTimers();
    ASSERT_EQ(g.core.messages.size(), 2u);
    EXPECT_EQ(g.core.messages[1].message, uint32_t(kGUITimer));
    g.gui->close();
    // Closing takes the timer off the loop, so no tick can reach a closed editor.
    EXPECT_TRUE(loop.timers.empty());
}

} // namespace
} // namespace VSTGUI::testing
