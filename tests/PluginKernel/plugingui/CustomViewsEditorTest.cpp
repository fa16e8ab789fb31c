// The framework's custom views in an opened editor: the fixture description that uses every
// one of them, drawn at 100 % and 150 % and checked on pixels; the views the plug-in drives,
// reached through the connector's controllers as a core reaches them; meters at the timer tick;
// the XY pad's gestures through the frame; and descriptions with bad values, which build, draw
// and take input without harm.
#include "CAnimKnobEx.h"
#include "CKickButtonEx.h"
#include "CSliderEx.h"
#include "CVuMeterEx.h"
#include "CXYPadEx.h"
#include "CustomKnobView.h"
#include "CustomOptionMenu.h"
#include "CustomTextLabel.h"
#include "CustomViewController.h"
#include "DynamicViewMessage.h"
#include "KnobLinkController.h"
#include "OpenedGUI.h"
#include "TextButtonEx.h"
#include "WaveView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace VSTGUI {
namespace {

using testing::OpenedGUI;

const std::string kFixtures = std::string(VELMORA_GUI_FIXTURES) + "/custom-views";

// An editor opened on a description, with the fixture's art beside it.
struct FixtureGUI : OpenedGUI {
    explicit FixtureGUI(const std::string& description) : OpenedGUI(description, false)
    {
        // NFC as the plug-in has it, at 2 m.
        parameters.push_back(std::make_unique<PluginParameter>(6, "NFC", "m", ctDouble, 0.0, 4.0, 0.0));
        controller.parameters[6] = {0.5, 0.0, 4.0};
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
            if (entry.path().extension() == ".png")
                std::filesystem::copy_file(entry.path(), folder.file(entry.path().filename().string()));
        gui = std::make_unique<PluginGUI>(folder.file("editor.uidesc").c_str());
        opened = open();
    }
    // The pixel at frame coordinates after drawing everything, at the editor's zoom.
    CColor pixelAt(CPoint where)
    {
        screen()->renderAll();
        return drawnPixelAt(where);
    }
    // The pixel as last drawn (each draw of a meter is a step of its detector).
    CColor drawnPixelAt(CPoint where) const
    {
        const double zoom = gui->getZoomFactor();
        return screen()->getPixel(static_cast<int32_t>(std::floor((where.x + 0.5) * zoom)),
                                  static_cast<int32_t>(std::floor((where.y + 0.5) * zoom)));
    }
    // The plug-in's handle to a registered view, as the core receives it.
    CustomViewController* handle(const std::string& name) const
    {
        for (const MessageInfo& m : core.messages)
            if (m.message == kCustomViewAdded && m.inString == name)
                return static_cast<CustomViewController*>(m.inData);
        return nullptr;
    }
    bool opened;
};

std::string everyCustomView() { return testing::readFile(kFixtures + "/every-custom-view.uidesc"); }

template <class T>
int countOf(const FixtureGUI& g)
{
    int n = 0;
    while (g.view<T>(n))
        ++n;
    return n;
}

const CColor kKnobFrames[] = {{220, 40, 40}, {40, 200, 60}, {40, 80, 230}, {240, 220, 40}};
const CColor kNeedleFrames[] = {{250, 0, 250}, {0, 250, 250}, {250, 250, 0}, {250, 120, 120}, {120, 120, 250}};

TEST(CustomViewsEditor, EveryCustomViewBuildsAndDrawsAtBothZooms)
{
    for (uint32_t scale : {3u, 5u}) { // "normal" and "giant"
        FixtureGUI g(everyCustomView());
        ASSERT_TRUE(g.opened);
        g.gui->scaleGUISize(scale);
        const double zoom = g.gui->getZoomFactor();
        // Every class once or more (CustomKnobView is a library knob, so counted with them).
        EXPECT_EQ(countOf<CustomKnobView>(g), 1);
        EXPECT_EQ(countOf<CAnimKnobEx>(g), 4);
        EXPECT_EQ(countOf<CVerticalSliderEx>(g), 1);
        EXPECT_EQ(countOf<CHorizontalSliderEx>(g), 1);
        EXPECT_EQ(countOf<CKickButtonEx>(g), 2);
        EXPECT_EQ(countOf<TextButtonEx>(g), 1);
        EXPECT_EQ(countOf<CVuMeterEx>(g), 4);
        EXPECT_EQ(countOf<CXYPadEx>(g), 1);
        EXPECT_EQ(countOf<WaveView>(g), 2);
        EXPECT_EQ(countOf<CustomOptionMenu>(g), 1);
        EXPECT_EQ(countOf<CustomTextLabel>(g), 1);
        for (const char* name : {"CustomKnobView", "CustomWaveView", "CustomSpectrumView", "Korvo_DynamicMenu",
                                 "Korvo_DynamicLabel"})
            EXPECT_NE(g.handle(name), nullptr) << name;
        EXPECT_NE(dynamic_cast<KnobLinkController*>(g.view<CAnimKnobEx>(2)->getListener()), nullptr);

        // X, Y and NFC at 0.5, "Scale GUI" at "normal" (0.6), Level at 0.
        const struct {
            const char* what;
            CPoint where;
            CColor colour;
        } pixels[] = {
            {"message knob X: the library knob's middle frame", CPoint(30, 30), kKnobFrames[2]},
            {"switch knob Scale GUI: step 3 of 5", CPoint(80, 30), kKnobFrames[1]},
            {"plain knob NFC", CPoint(130, 30), kKnobFrames[1]},
            {"kick button released", CPoint(210, 50), CColor(120, 120, 120)},
            {"LED meter dark", CPoint(20, 170), CColor(90, 0, 0)},
            {"inverted LED meter dark", CPoint(50, 125), CColor(90, 0, 0)},
            {"analog needle at rest: frame 0", CPoint(90, 140), kNeedleFrames[0]},
            {"inverted needle at rest: frame 3", CPoint(140, 140), kNeedleFrames[3]},
            {"pad background", CPoint(175, 125), CColor(48, 64, 80)},
            {"pad handle in the middle", CPoint(220, 170), CColor(255, 160, 0)},
            {"wave view background", CPoint(330, 125), CColor(200, 200, 200)},
            {"wave view frame", CPoint(280, 140), CColor(0, 0, 0)},
            {"linked knob Y: the framework knob's frame rounds down", CPoint(295, 250), kKnobFrames[1]},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(g.pixelAt(p.where), p.colour) << p.what << " at zoom " << zoom;
    }
}

TEST(CustomViewsEditor, ThePluginDrivesItsViewsThroughTheirControllers)
{
    FixtureGUI g(everyCustomView());
    ASSERT_TRUE(g.opened);
    CustomViewController* wave = g.handle("CustomWaveView");
    CustomViewController* knob = g.handle("CustomKnobView");
    CustomViewController* menu = g.handle("Korvo_DynamicMenu");
    CustomViewController* label = g.handle("Korvo_DynamicLabel");
    ASSERT_TRUE(wave && knob && menu && label);

    for (double v : {0.2, 1.0, 0.4})
        wave->pushDataValue(v);
    wave->updateView();
    auto* waveView = g.view<WaveView>(0);
    EXPECT_EQ(waveView->getHistoryEntry(0), 1.0);
    EXPECT_NE(g.pixelAt(CPoint(281, 122)), CColor(200, 200, 200)); // column 1: a full-height bar

    KnobViewMessage fade;
    fade.messageCode = KnobViewMessage::kSetAlpha;
    fade.value = 0.0;
    knob->sendMessage(&fade);
    knob->updateView();
    EXPECT_EQ(g.pixelAt(CPoint(30, 30)), CColor(0x20, 0x28, 0x30)); // transparent: the panel shows

    DynamicViewMessage items;
    items.messageCode = DynamicViewMessage::kReplaceMenuItems;
    items.menuItems = {"Near", "Far"};
    items.menuItemCount = 3;
    menu->sendMessage(&items);
    EXPECT_EQ(g.view<CustomOptionMenu>()->getNbEntries(), 3);
    DynamicViewMessage text;
    text.messageCode = DynamicViewMessage::kReplaceLabelText;
    text.labelText = "Source";
    label->sendMessage(&text);
    EXPECT_EQ(g.view<CustomTextLabel>()->getText(), "Source");

    // Closed: the handles stay with the core and reach nothing.
    g.gui->close();
    wave->pushDataValue(0.5);
    wave->updateView();
    knob->sendMessage(&fade);
    EXPECT_EQ(g.handle("CustomWaveView"), wave);
}

TEST(CustomViewsEditor, MetersFollowTheirParameterAtTheTimerTick)
{
    FixtureGUI g(everyCustomView());
    ASSERT_TRUE(g.opened);
    g.controller.parameters[9].normalized = 1.0;
    g.gui->idle();
    g.screen()->renderAll();
    // Attack 10 ms at 20 ticks a second: almost all the way at once.
    EXPECT_EQ(g.drawnPixelAt(CPoint(20, 121)), CColor(0, 220, 0)); // lit from the bottom to the top
    EXPECT_EQ(g.drawnPixelAt(CPoint(50, 218)), CColor(0, 220, 0)); // inverted: from the top down
    EXPECT_EQ(g.drawnPixelAt(CPoint(90, 140)), kNeedleFrames[3]);  // frame 3 of 0..4, just below full scale
    EXPECT_EQ(g.drawnPixelAt(CPoint(140, 140)), kNeedleFrames[0]); // the inverted needle at full scale
    g.controller.parameters[9].normalized = 0.0;
    for (int tick = 0; tick < 3; ++tick)
        g.gui->idle();
    // Release 500 ms: after three ticks the fall-back (0.1 a tick) and the detector hold it high.
    EXPECT_EQ(g.pixelAt(CPoint(20, 150)), CColor(0, 220, 0));
    for (int tick = 0; tick < 200; ++tick)
        g.gui->idle();
    EXPECT_EQ(g.pixelAt(CPoint(20, 218)), CColor(90, 0, 0));
}

TEST(CustomViewsEditor, PadGesturesThroughTheFrame)
{
    FixtureGUI g(everyCustomView());
    ASSERT_TRUE(g.opened);
    auto* pad = g.view<CXYPadEx>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->controlTagX, 2);
    EXPECT_EQ(pad->controlTagY, 3);
    g.core.guiChanges.clear();
    // A click without movement: no jump, nothing reported, one gesture.
    const float before = pad->getValue();
    g.click(CPoint(180, 130));
    EXPECT_EQ(pad->getValue(), before);
    EXPECT_TRUE(g.core.guiChanges.empty());
    EXPECT_FALSE(pad->isEditing());
    // Dragged into the top-left corner: X at its minimum, Y at its maximum (the top is +4 m).
    g.press(CPoint(220, 170));
    g.move(CPoint(100, 50));
    // Automation of X meanwhile does not move the handle.
    g.host(2, 0.9);
    float x = 0, y = 0;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_EQ(x, 0.f);
    g.release(CPoint(100, 50));
    ASSERT_GE(g.core.guiChanges.size(), 2u);
    EXPECT_EQ(g.core.guiChanges[g.core.guiChanges.size() - 2], std::make_pair(2, -4.0));
    EXPECT_EQ(g.core.guiChanges.back(), std::make_pair(3, 4.0));
    // After the release the next change moves it, to three decimals.
    g.host(2, 0.1234);
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_FLOAT_EQ(x, 0.123f);
    EXPECT_FLOAT_EQ(y, 0.f);
    // Other buttons are not the pad's; a release is taken in any case.
    CPoint where(220, 170);
    EXPECT_EQ(pad->onMouseDown(where, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(pad->onMouseDown(where, CButtonState(kLButton | kRButton)), kMouseEventNotHandled);
    EXPECT_EQ(pad->onMouseUp(where, kRButton), kMouseEventHandled);
}

TEST(CustomViewsEditor, PadWithoutAYTagDrivesOnlyXAndFollowsNothing)
{
    FixtureGUI g(testing::testDescription(
        "<view class=\"CXYPad\" custom-view-name=\"TrackPad_X2_Y-1\" origin=\"0, 0\" size=\"100, 100\" "
        "control-tag=\"XYPad\"/>"));
    ASSERT_TRUE(g.opened);
    auto* pad = g.view<CXYPadEx>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->controlTagY, -1);
    g.core.guiChanges.clear();
    g.press(CPoint(50, 50));
    g.move(CPoint(100, 0));
    g.release(CPoint(100, 0));
    for (const auto& change : g.core.guiChanges)
        EXPECT_EQ(change.first, 2);
    EXPECT_FALSE(g.core.guiChanges.empty());
    const float held = pad->getValue();
    g.host(2, 0.3);
    EXPECT_EQ(pad->getValue(), held);
}

// Nodes with bad values: each builds (or not) an editor that opens, draws at both zooms and
// takes a click and a drag on every view without harm; the sanitizer build checks for leaks
// and reads outside bitmaps.
TEST(CustomViewsEditor, BadValuesNeverHarm)
{
    const std::string knob = "class=\"CAnimKnob\" custom-view-name=\"UniversalAPIKnob\" control-tag=\"X\" ";
    const std::string meter = "class=\"CVuMeter\" control-tag=\"Level\" off-bitmap=\"led-off\" ";
    const std::string nodes[] = {
        knob + "origin=\"0, 0\" size=\"40, 40\" bitmap=\"missing\" height-of-one-image=\"40\" sub-pixmaps=\"4\"",
        knob + "origin=\"0, 0\" size=\"40, 40\" bitmap=\"garbage\" height-of-one-image=\"40\" sub-pixmaps=\"4\"",
        knob + "origin=\"0, 0\" size=\"40, 40\" bitmap=\"knob\" height-of-one-image=\"40\" sub-pixmaps=\"400\"",
        knob + "origin=\"0, 0\" size=\"40, 40\" bitmap=\"knob\" height-of-one-image=\"abc\" sub-pixmaps=\"abc\"",
        knob + "origin=\"0, 0\" size=\"40, 40\" bitmap=\"knob\" height-of-one-image=\"-5\" sub-pixmaps=\"-3\"",
        knob + "origin=\"0, 0\" size=\"0, 0\" bitmap=\"knob\" height-of-one-image=\"0.5\" sub-pixmaps=\"0\"",
        knob + "origin=\"0, 0\" size=\"-20, -20\" bitmap=\"knob\" height-of-one-image=\"40\" sub-pixmaps=\"4\"",
        "class=\"CAnimKnob\" custom-view-name=\"KnobSwitchView\" control-tag=\"Offset\" origin=\"0, 0\" size=\"40, 40\" "
        "bitmap=\"knob\" height-of-one-image=\"40\" sub-pixmaps=\"4\"",
        meter + "custom-view-name=\"MeterView\" origin=\"0, 0\" size=\"20, 100\" bitmap=\"led-on\" num-led=\"0\"",
        meter + "custom-view-name=\"MeterView\" origin=\"0, 0\" size=\"20, 100\" bitmap=\"led-on\" num-led=\"-5\"",
        meter + "custom-view-name=\"MeterView\" origin=\"0, 0\" size=\"20, 100\" bitmap=\"led-on\" num-led=\"99999999999\"",
        meter + "custom-view-name=\"InvertedMeterView\" origin=\"0, 0\" size=\"20, 100\" bitmap=\"missing\" num-led=\"abc\"",
        meter + "custom-view-name=\"AnalogMeterView_H40_Z4\" origin=\"0, 0\" size=\"40, 40\" bitmap=\"needle\" num-led=\"1e300\"",
        meter + "custom-view-name=\"InvertedAnalogMeterView_Habc_Z\" origin=\"0, 0\" size=\"40, 40\" bitmap=\"needle\" num-led=\"0\"",
        meter + "custom-view-name=\"AnalogMeterView_H0.25_Z99\" origin=\"0, 0\" size=\"40, 40\" bitmap=\"needle\" num-led=\"-7\"",
        "class=\"CSlider\" custom-view-name=\"UniversalAPISlider\" control-tag=\"Y\" orientation=\"vertical\" "
        "origin=\"0, 0\" size=\"20, 100\" bitmap=\"missing\" handle-bitmap=\"garbage\" handle-offset=\"-50, 900\"",
        "class=\"CKickButton\" custom-view-name=\"CustomKickButtonDU\" control-tag=\"Unknown\" origin=\"0, 0\" "
        "size=\"40, 20\" bitmap=\"missing\" background-offset=\"999, 999\"",
        "class=\"CTextButton\" custom-view-name=\"CustomTextButton\" control-tag=\"Unknown\" origin=\"0, 0\" "
        "size=\"0, 20\" title=\"\"",
        "class=\"CXYPad\" custom-view-name=\"TrackPad_X99999999999_Y\" control-tag=\"XYPad\" origin=\"0, 0\" size=\"0, 0\"",
        "class=\"CView\" custom-view-name=\"CustomWaveView\" origin=\"0, 0\" size=\"-100, -40\"",
        "class=\"CView\" custom-view-name=\"CustomWaveView\" origin=\"0, 0\" size=\"1, 40\"",
        "class=\"COptionMenu\" custom-view-name=\"Korvo_DynamicMenu\" control-tag=\"Unknown\" origin=\"0, 0\" size=\"abc\"",
    };
    for (const std::string& node : nodes) {
        for (uint32_t scale : {3u, 5u}) {
            FixtureGUI g(testing::testDescription("<view " + node + "/>"));
            ASSERT_TRUE(g.opened) << node;
            g.gui->scaleGUISize(scale);
            g.host(9, 0.7);
            g.gui->idle();
            g.pixelAt(CPoint(5, 5));
            g.click(CPoint(5, 5));
            g.press(CPoint(10, 10));
            g.move(CPoint(30, -20));
            g.release(CPoint(30, -20));
            g.pixelAt(CPoint(5, 5));
        }
    }
}

} // namespace
} // namespace VSTGUI
