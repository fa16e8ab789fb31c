// The framework's custom views through a loaded bundle's editor, as a Linux host opens it: a
// bundle of the built module whose editor description is the custom views' fixture (every
// custom view once), attached to an X window of the test's own on the test program's private X
// server (BundleEditorFixture.h); checked on the window's pixels and with a pad gesture injected
// through the server.
#include "BundleEditorFixture.h"
#include "VelmoraParameters.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::HostPlugFrame;
using VST3Host::RecordingComponentHandler;
using VSTGUI::CPoint;
using VSTGUI::testing::TestDisplay;

namespace {

constexpr ParamID kX = ControlID::kX;
constexpr ParamID kY = ControlID::kY;

class CustomViewsBundle : public BundleEditorTest {
protected:
    CustomViewsBundle() : BundleEditorTest(700, 500) {}
    void SetUp() override
    {
        BundleEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame.onResize = [](const ViewRect&) {};
        ASSERT_EQ(attach(), kResultTrue);
        settle();
        editor = editorWindow();
        ASSERT_NE(editor, 0u);
    }

    xcb_window_t editor = 0;
};

TEST_F(CustomViewsBundle, EveryCustomViewShowsInTheHostsWindow)
{
    const VSTGUI::CRect area = display.rootRect(editor);
    EXPECT_EQ(area.getWidth(), 400);
    EXPECT_EQ(area.getHeight(), 300);
    // The plug-in's defaults: X at 4 m (normalised 1), Y and NFC at 0 (0.5 and 0), "Scale GUI" at
    // "normal".
    const struct {
        const char* what;
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {"message knob X, last frame", 30, 30, 0xf0dc28},
        {"switch knob Scale GUI", 80, 30, 0x28c83c},
        {"knob NFC, first frame", 130, 30, 0xdc2828},
        {"kick button released", 210, 50, 0x787878},
        {"pad background", 175, 125, 0x304050},
        {"pad handle at the right edge's middle (a 6-pixel disc)", 267, 170, 0xffa000},
        {"wave view", 330, 125, 0xc8c8c8},
        {"spectrum view (a wave view)", 330, 175, 0xc8c8c8},
        {"linked knob Y", 295, 250, 0x28c83c},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.what;
}

TEST_F(CustomViewsBundle, ThePadDraggedToItsTopLeftCornerSetsBothParameters)
{
    componentHandler.edits.clear();
    display.moveTo(onScreen(267, 170));
    display.button(1, true);
    settle(60);
    for (const CPoint p : {CPoint(200, 150), CPoint(170, 120), CPoint(100, 60)}) {
        display.moveTo(onScreen(p.x, p.y));
        settle(30);
    }
    display.button(1, false);
    settle();
    // X to its minimum, Y to its maximum (the pad's top is +4 m, to the left).
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), 0.0, 1e-6);
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kY), 1.0, 1e-6);
    ASSERT_GE(componentHandler.edits.size(), 4u);
    EXPECT_EQ(componentHandler.edits.front().kind, RecordingComponentHandler::Edit::kBegin);
    EXPECT_EQ(componentHandler.edits.back().kind, RecordingComponentHandler::Edit::kEnd);
    // And the handle shows in the corner.
    EXPECT_EQ(pixel(173, 123), 0xffa000u);
}

} // namespace
