// PluginGUI's binding of controls to parameters and the value flow both ways, through an editor
// opened offscreen on a UI description of the test's own: user input injected into the frame,
// host changes brought in through the controller as the editor's forwarders bring them.
#include "OpenedGUI.h"

#include "CXYPadEx.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace VSTGUI::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Changes = std::vector<std::pair<int32_t, double>>;

// Sliders 200 wide without a handle: the value is (x - left) / 200.
const std::string kSliderX = R"(<view class="CSlider" orientation="horizontal" origin="10, 10" size="200, 20" control-tag="X"/>)";
const std::string kSliderX2 = R"(<view class="CSlider" orientation="horizontal" origin="10, 40" size="200, 20" control-tag="X"/>)";
const std::string kSliderOffset = R"(<view class="CSlider" orientation="horizontal" origin="10, 70" size="200, 20" control-tag="Offset"/>)";
const std::string kSliderUnknown = R"(<view class="CSlider" orientation="horizontal" origin="10, 100" size="200, 20" control-tag="Unknown"/>)";
const std::string kFieldX = R"(<view class="CTextEdit" origin="220, 10" size="80, 20" control-tag="X"/>)";
const std::string kMenuMode = R"(<view class="COptionMenu" origin="220, 40" size="80, 20" control-tag="Mode"/>)";
const std::string kMenuScale = R"(<view class="COptionMenu" origin="220, 70" size="80, 20" control-tag="ScaleGUI"/>)";
const std::string kBypassButton = R"(<view class="CTextButton" origin="220, 100" size="80, 20" control-tag="Bypass" kick-style="false"/>)";

CPoint onSlider(double value, double top = 10) { return CPoint(10 + 200 * value, top + 10); }

// One case of the value flow: an editor of these views, what is done to it, what the core and
// the host hear, and whatever else the case checks.
struct FlowCase {
    const char* name;
    std::string views;
    std::function<void(OpenedGUI&)> act;
    Changes core;                      // plain values of the GUI's changes, as the core hears them
    std::vector<std::string> host;     // begin, perform and end, as the host hears them
    std::function<void(OpenedGUI&)> check = [](OpenedGUI&) {};
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class ValueFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ValueFlow, ReachesCoreHostAndControls)
{
    const FlowCase& c = GetParam();
    OpenedGUI gui(testDescription(c.views));
    gui.core.guiChanges.clear();
    gui.controller.log.clear();
    c.act(gui);
    EXPECT_THAT(gui.core.guiChanges, ElementsAreArray(c.core));
    EXPECT_THAT(gui.controller.hostEdits(), ElementsAreArray(c.host));
    c.check(gui);
}

// The text of a field after typing into it, and what was reported: text edits of X, a -4..4 m
// parameter (the field first shows "0.00 m", the controller's 0.5).
FlowCase typed(const char* name, const std::string& text, const std::string& shown, Changes core,
               std::vector<std::string> host)
{
    const bool reported = !core.empty();
    return {name,
            kFieldX + kSliderX,
            [text](OpenedGUI& g) { g.typeInto(g.view<CTextEdit>(), text); },
            std::move(core),
            std::move(host),
            [shown, reported](OpenedGUI& g) {
                EXPECT_EQ(g.view<CTextEdit>()->getText(), shown);
                if (!reported) {
                    EXPECT_FLOAT_EQ(g.view<CSlider>()->getValueNormalized(), 0.5f);
                }
            }};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFlow,
    ::testing::Values(
        // A drag is one gesture: begin when pressed, a perform per move, end when released.
        FlowCase{"DragIsOneGesture", kSliderX,
                 [](OpenedGUI& g) {
                     g.press(onSlider(0.75));
                     g.move(onSlider(1.0));
                     g.release(onSlider(1.0));
                 },
                 {{2, 2.0}, {2, 4.0}},
                 {"begin 2", "perform 2 0.75", "perform 2 1", "end 2"}},
        // The control's default value is the normalised default, and a reset to it sends the
        // exact default (0.1 of -1000..1000), not a rounded conversion of 0.50005.
        FlowCase{"DefaultSendsTheExactDefault", kSliderOffset,
                 [](OpenedGUI& g) {
                     g.host(7, 0.9);
                     g.core.guiChanges.clear();
                     g.controller.log.clear();
                     EXPECT_FLOAT_EQ(g.view<CSlider>()->getDefaultValue(), 0.50005f);
                     g.click(onSlider(0.2, 70), CButtonState(kLButton | CControl::kDefaultValueModifier));
                 },
                 {{7, double(0.1f)}},
                 {"begin 7", "perform 7 0.50005", "end 7"}},
        // Two controls on one ID: moving one moves the other, never the one moved.
        FlowCase{"TwoControlsOnOneID", kSliderX + kSliderX2 + kFieldX,
                 [](OpenedGUI& g) {
                     g.press(onSlider(0.25));
                     g.move(onSlider(0.125));
                     g.release(onSlider(0.125));
                 },
                 {{2, -2.0}, {2, -3.0}},
                 {"begin 2", "perform 2 0.25", "perform 2 0.125", "end 2"},
                 [](OpenedGUI& g) {
                     EXPECT_FLOAT_EQ(g.view<CSlider>(0)->getValueNormalized(), 0.125f);
                     EXPECT_FLOAT_EQ(g.view<CSlider>(1)->getValueNormalized(), 0.125f);
                     EXPECT_EQ(g.view<CTextEdit>()->getText(), "-3.00 m");
                 }},
        // While the user drags, the host's values move neither the dragged control nor the other
        // controls of the ID, and are not stored; after the release they do again.
        FlowCase{"DragWhileTheHostAutomates", kSliderX + kSliderX2,
                 [](OpenedGUI& g) {
                     g.press(onSlider(0.75));
                     g.host(2, 0.1);
                     EXPECT_FLOAT_EQ(g.view<CSlider>(0)->getValueNormalized(), 0.75f);
                     EXPECT_FLOAT_EQ(g.view<CSlider>(1)->getValueNormalized(), 0.75f);
                     EXPECT_FLOAT_EQ(g.gui->getControlUpdateReceiver(2)->parameter.readValue(), 2.f);
                     g.release(onSlider(0.75));
                     g.host(2, 0.1);
                 },
                 {{2, 2.0}},
                 {"begin 2", "perform 2 0.75", "end 2"},
                 [](OpenedGUI& g) {
                     EXPECT_FLOAT_EQ(g.view<CSlider>(0)->getValueNormalized(), 0.1f);
                     EXPECT_FLOAT_EQ(g.view<CSlider>(1)->getValueNormalized(), 0.1f);
                 }},
        typed("TypedBeyondTheMaximumIsLimited", "7", "4.00 m", {{2, 4.0}}, {"begin 2", "perform 2 1", "end 2"}),
        typed("TypedBelowTheMinimumIsLimited", "-12.5", "-4.00 m", {{2, -4.0}}, {"begin 2", "perform 2 0", "end 2"}),
        typed("TypedZeroIsSent", "0", "0.00 m", {{2, 0.0}}, {"begin 2", "perform 2 0.5", "end 2"}),
        typed("TypedNumberIsSent", "1.5 m", "1.50 m", {{2, 1.5}}, {"begin 2", "perform 2 0.6875", "end 2"}),
        typed("TypedTextIsRefused", "abc", "0.00 m", {}, {}),
        typed("TypedEmptyTextIsRefused", "", "0.00 m", {}, {}),
        // Numbers in their usual forms, with or without the units; a comma is no decimal point,
        // and text after the units is not taken.
        typed("TypedMinusZeroIsZero", "-0", "0.00 m", {{2, 0.0}}, {"begin 2", "perform 2 0.5", "end 2"}),
        typed("TypedMinusZeroPointZeroIsZero", "-0.0", "0.00 m", {{2, 0.0}}, {"begin 2", "perform 2 0.5", "end 2"}),
        typed("TypedPlusZeroIsZero", "+0", "0.00 m", {{2, 0.0}}, {"begin 2", "perform 2 0.5", "end 2"}),
        typed("TypedLeadingPointIsRead", ".5", "0.50 m", {{2, 0.5}}, {"begin 2", "perform 2 0.5625", "end 2"}),
        typed("TypedTrailingPointIsRead", "2.", "2.00 m", {{2, 2.0}}, {"begin 2", "perform 2 0.75", "end 2"}),
        typed("TypedSpacesAreIgnored", " 2.5 ", "2.50 m", {{2, 2.5}}, {"begin 2", "perform 2 0.8125", "end 2"}),
        typed("TypedUnitsWithoutASpaceAreRead", "2.5m", "2.50 m", {{2, 2.5}}, {"begin 2", "perform 2 0.8125", "end 2"}),
        typed("TypedCommaIsRefused", "2,5", "0.00 m", {}, {}),
        typed("TypedOtherUnitsAreRefused", "2.5 km", "0.00 m", {}, {}),
        typed("TypedAfterTheShownTextIsRefused", "0.00 m2.5", "0.00 m", {}, {}),
        // Shown as the host shows it: rounded half away from zero.
        typed("TypedValueIsShownRounded", "1.016", "1.02 m", {{2, double(1.016f)}},
              {"begin 2", "perform 2 0.627", "end 2"}),
        // Beyond the range, however far: limited, beyond even a double's range too.
        typed("TypedHugeNumberIsLimited", "1e60", "4.00 m", {{2, 4.0}}, {"begin 2", "perform 2 1", "end 2"}),
        typed("TypedHugeNegativeNumberIsLimited", "-1e999", "-4.00 m", {{2, -4.0}},
              {"begin 2", "perform 2 0", "end 2"}),
        // A menu choice is one change bracketed on its own; the menu is refilled from the list
        // whenever the parameter changes.
        FlowCase{"MenuChoiceAndRefill", kMenuMode,
                 [](OpenedGUI& g) {
                     auto* menu = g.view<COptionMenu>();
                     ASSERT_EQ(menu->getNbEntries(), 3);
                     EXPECT_EQ(menu->getCurrent()->getTitle(), "Medium");
                     menu->beginEdit(); // as while its list is open
                     menu->setValue(2.f);
                     menu->valueChanged();
                     menu->endEdit();
                     menu->removeAllEntry();
                     menu->addEntry("stale");
                     g.host(8, 0.0);
                 },
                 {{8, 2.0}},
                 {"begin 8", "perform 8 1", "end 8"},
                 [](OpenedGUI& g) {
                     auto* menu = g.view<COptionMenu>();
                     ASSERT_EQ(menu->getNbEntries(), 3);
                     EXPECT_EQ(menu->getEntry(0)->getTitle(), "Slow");
                     EXPECT_EQ(menu->getEntry(2)->getTitle(), "Fast");
                     EXPECT_EQ(menu->getCurrentIndex(), 0);
                 }},
        // A tag that no parameter has: no default is given to the control and its changes are
        // reported with the actual value equal to the normalised one.
        FlowCase{"TagWithoutParameter", kSliderUnknown,
                 [](OpenedGUI& g) {
                     EXPECT_FALSE(g.gui->getControlUpdateReceiver(4242)->isBound);
                     EXPECT_FLOAT_EQ(g.view<CSlider>()->getDefaultValue(), 0.5f); // the control's own
                     g.click(onSlider(0.3, 100));
                 },
                 {{4242, double(0.3f)}},
                 {"begin 4242", "perform 4242 0.3", "end 4242"}},
        // The bypass ID, which only the edit controller knows: it shows the controller's value and
        // its changes reach the controller.
        FlowCase{"BypassThroughTheController", kBypassButton,
                 [](OpenedGUI& g) {
                     auto* button = g.view<CTextButton>();
                     EXPECT_EQ(button->getValue(), 0.f);
                     g.host(kBypassParamID, 1.0);
                     EXPECT_EQ(button->getValue(), 1.f);
                     g.click(CPoint(260, 110));
                 },
                 {{131072, 0.0}},
                 {"begin 131072", "perform 131072 0", "end 131072"},
                 [](OpenedGUI& g) {
                     double bypass = -1;
                     g.controller.getParameterNormalized(kBypassParamID, bypass);
                     EXPECT_EQ(bypass, 0.0);
                 }},
        // A control taken out of the frame hears no more; its record stays.
        FlowCase{"RemovedControl", kSliderX + kSliderX2,
                 [](OpenedGUI& g) {
                     CSlider* removed = g.view<CSlider>(1);
                     removed->remember();
                     static_cast<CViewContainer*>(removed->getParentView())->removeView(removed);
                     g.host(2, 0.9);
                     EXPECT_FLOAT_EQ(removed->getValueNormalized(), 0.5f);
                     EXPECT_FALSE(g.gui->getControlUpdateReceiver(2)->hasControl(removed));
                     EXPECT_EQ(removed->getNbReference(), 1);
                     removed->forget();
                 },
                 {},
                 {},
                 [](OpenedGUI& g) { EXPECT_FLOAT_EQ(g.view<CSlider>()->getValueNormalized(), 0.9f); }},
        // A control given a new tag moves to the record of its new ID.
        FlowCase{"RetaggedControl", kSliderX + kSliderX2,
                 [](OpenedGUI& g) {
                     g.view<CSlider>(1)->setTag(3);
                     g.host(2, 0.9);
                     g.host(3, 0.2);
                     g.click(onSlider(0.25, 40));
                 },
                 {{3, -2.0}},
                 {"begin 3", "perform 3 0.25", "end 3"},
                 [](OpenedGUI& g) {
                     EXPECT_FLOAT_EQ(g.view<CSlider>(0)->getValueNormalized(), 0.9f);
                     EXPECT_FALSE(g.gui->getControlUpdateReceiver(2)->hasControl(g.view<CSlider>(1)));
                     EXPECT_TRUE(g.gui->getControlUpdateReceiver(3)->hasControl(g.view<CSlider>(1)));
                 }},
        // "Scale GUI" chosen in the editor's menu resizes it and reaches the host.
        FlowCase{"ScaleMenu", kMenuScale,
                 [](OpenedGUI& g) {
                     auto* menu = g.view<COptionMenu>();
                     menu->setValue(5.f);
                     menu->valueChanged();
                 },
                 {{kScaleGUITag, 5.0}},
                 {"begin 131077", "perform 131077 1", "end 131077"},
                 [](OpenedGUI& g) {
                     CRect size;
                     g.frame()->getSize(size);
                     EXPECT_EQ(size, CRect(0, 0, 600, 300));
                 }}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// The XY pad, bound to the parameters of its axes: X = 2, Y = 3 (the pad's vertical axis runs
// opposite to Y's normalised value).
struct PadGUI : OpenedGUI {
    PadGUI() : OpenedGUI(testDescription(kSliderX))
    {
        pad = new CXYPadEx(CRect(200, 50, 300, 150));
        pad->controlTagX = 2;
        pad->controlTagY = 3;
        pad->setListener(gui.get());
        static_cast<CViewContainer*>(frame()->getView(0))->addView(pad);
        pad->setTag(kXYPadTag);
        core.guiChanges.clear();
        controller.log.clear();
    }
    CXYPadEx* pad;
};

TEST(XYPad, ReportsXFirstAndYInvertedInOneGesture)
{
    PadGUI g;
    EXPECT_EQ(g.gui->getControlUpdateReceiver(kXYPadTag), nullptr);
    g.pad->beginEdit();
    g.pad->setValue(0.50003f);
    g.pad->valueChanged();
    g.pad->endEdit();
    ASSERT_EQ(g.core.guiChanges.size(), 2u);
    EXPECT_EQ(g.core.guiChanges[0].first, 2);
    EXPECT_NEAR(g.core.guiChanges[0].second, 0.0, 1e-6);
    EXPECT_EQ(g.core.guiChanges[1].first, 3);
    EXPECT_NEAR(g.core.guiChanges[1].second, 1.6, 1e-5); // 0.7 of -4..4
    EXPECT_THAT(g.controller.hostEdits(),
                ElementsAre("begin 2", "begin 3", "perform 2 0.5", "perform 3 0.7", "end 2", "end 3"));
    // The other control of X follows the pad.
    EXPECT_FLOAT_EQ(g.view<CSlider>()->getValueNormalized(), 0.5f);
}

TEST(XYPad, FollowsEachAxisParameterWithThreeDecimals)
{
    PadGUI g;
    g.host(2, 0.1234);
    g.host(3, 0.8);
    float x = 0, y = 0;
    CXYPad::calculateXY(g.pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.123f, 1e-6f);
    EXPECT_NEAR(y, 0.2f, 1e-6f);
    // Not while the user holds it.
    g.pad->beginEdit();
    g.host(2, 0.9);
    CXYPad::calculateXY(g.pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.123f, 1e-6f);
    g.pad->endEdit();
}

TEST(XYPad, DragWithTheMouseIsOneGestureOnBothParameters)
{
    PadGUI g;
    g.press(CPoint(250, 100));
    g.move(CPoint(300, 50));
    g.release(CPoint(300, 50));
    const std::vector<std::string> edits = g.controller.hostEdits();
    ASSERT_GE(edits.size(), 4u);
    EXPECT_EQ(edits[0], "begin 2");
    EXPECT_EQ(edits[1], "begin 3");
    EXPECT_EQ(edits[edits.size() - 2], "end 2");
    EXPECT_EQ(edits.back(), "end 3");
    // The handle ends in the top right corner: X at its maximum, Y at its maximum.
    EXPECT_EQ(edits[edits.size() - 4], "perform 2 1");
    EXPECT_EQ(edits[edits.size() - 3], "perform 3 1");
}

TEST(XYPad, RemovedPadLeavesBothRecords)
{
    PadGUI g;
    static_cast<CViewContainer*>(g.pad->getParentView())->removeView(g.pad);
    EXPECT_FALSE(g.gui->getControlUpdateReceiver(2)->hasControl(g.pad));
    EXPECT_FALSE(g.gui->getControlUpdateReceiver(3)->hasControl(g.pad));
}

TEST(MeterControls, TakeTheControllersValueAtEveryTick)
{
    OpenedGUI g(testDescription(R"(<view class="CVuMeter" origin="10, 10" size="20, 100" control-tag="Level" num-led="10"/>)"));
    auto* meter = g.view<CVuMeter>();
    // Plug-in changes of a meter are not shown between ticks.
    g.host(9, 0.625);
    EXPECT_EQ(meter->getValue(), 0.f);
    g.gui->idle();
    EXPECT_FLOAT_EQ(meter->getValue(), 0.625f);
    EXPECT_EQ(g.core.messages.back().message, uint32_t(kGUITimer));
}

TEST(Binding, WithoutConnectorControlsStillFollowEachOther)
{
    OpenedGUI g(testDescription(kSliderX + kSliderX2), false);
    ASSERT_TRUE(g.gui->open("Editor", nullptr, &g.parameters, kDefaultNative, nullptr));
    g.click(onSlider(0.25));
    EXPECT_FLOAT_EQ(g.view<CSlider>(1)->getValueNormalized(), 0.25f);
    EXPECT_THAT(g.core.guiChanges, IsEmpty());
    EXPECT_THAT(g.controller.log, IsEmpty());
}

TEST(Binding, ClosingMidDragEndsTheHostGesture)
{
    OpenedGUI g(testDescription(kSliderX));
    g.controller.log.clear();
    g.press(onSlider(0.75));
    g.gui->close();
    EXPECT_THAT(g.controller.hostEdits(), ElementsAre("begin 2", "perform 2 0.75", "end 2"));
}

TEST(HitTest, FindsVisibleControlsAndHidesReservedTags)
{
    OpenedGUI g(testDescription(kSliderX + kSliderX2 + kMenuScale));
    EXPECT_EQ(g.gui->getControlID_WithMouseCoords(CPoint(15, 15)), 2);
    EXPECT_EQ(g.gui->getControl_WithMouseCoords(CPoint(15, 45)), g.view<CSlider>(1));
    EXPECT_EQ(g.gui->getControlID_WithMouseCoords(CPoint(210, 15)), -1); // right edge is outside
    EXPECT_EQ(g.gui->getControlID_WithMouseCoords(CPoint(230, 75)), -1); // "Scale GUI" is reserved
    EXPECT_NE(g.gui->getControl_WithMouseCoords(CPoint(230, 75)), nullptr);
    g.view<CSlider>(1)->setVisible(false);
    EXPECT_EQ(g.gui->getControl_WithMouseCoords(CPoint(15, 45)), nullptr);
    g.view<CSlider>(0)->getParentView()->setAlphaValue(0.f);
    EXPECT_EQ(g.gui->getControlID_WithMouseCoords(CPoint(15, 15)), -1);
}

} // namespace
} // namespace VSTGUI::testing
