// CXYPad (value packing, drag, keys, wheel) and CVuMeter (two-image LED drawing).
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;
using testing::ScratchFolder;

// The packed value holds x rounded to three decimals plus y / 10000, so y sits in the decimals
// behind x: 0.5 and 0.3 give 0.5 + 0.00003. In the last case the fourth decimal of x is rounded
// away, as it would otherwise be read as part of y.
TEST(XYPad, PacksTwoCoordinatesWithThreeDecimals)
{
    const struct {
        float x, y, value;
    } cases[] = {{0.5f, 0.3f, 0.50003f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.0001f}, {0.1234f, 0.f, 0.123f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CXYPad::calculateValue(c.x, c.y), c.value) << c.x << ", " << c.y;
        float x, y;
        // The round trip is the sharper check of y. EXPECT_FLOAT_EQ allows four float steps, about
        // 2.4e-7 near 0.5, which is already 0.0024 of y after unpacking.
        CXYPad::calculateXY(CXYPad::calculateValue(c.x, c.y), x, y);
        // Rounds to the nearest thousandth as the packing does: 0.1234 becomes 123.4 + 0.5,
        // floored to 123, so 0.123.
        EXPECT_NEAR(x, std::floor(c.x * 1000 + 0.5f) / 1000, 1e-6);
        EXPECT_NEAR(y, std::floor(c.y * 1000 + 0.5f) / 1000, 1e-6);
    }
}

struct PadFixture {
    PadFixture(double zoom = 1.0) : editor(200, 200, zoom)
    {
        // The handle's centre runs from 15 to 115 on both axes, so a coordinate is (pointer - 15)
        // / 100.
        pad = editor.add(new CXYPad(CRect(10, 10, 120, 120))); // 110 wide, radius 10: 100 of travel
        pad->setListener(&listener);
        pad->setRoundRectRadius(10);
    }
    // Declared before the editor, so it is destroyed after it: the pad in the editor has been
    // given its address.
    RecordingListener listener;
    OffscreenEditor editor;
    CXYPad* pad;
};

void expectXY(const CXYPad* pad, float x, float y)
{
    float px, py;
    CXYPad::calculateXY(pad->getValue(), px, py);
    EXPECT_NEAR(px, x, 1e-6);
    EXPECT_NEAR(py, y, 1e-6);
}

TEST(XYPad, DragFollowsThePointerAndClampsToThePad)
{
    PadFixture f;
    // (35 - 15) / 100 is 0.2 and (95 - 15) / 100 is 0.8.
    f.editor.down(CPoint(35, 95)); // x 20 of 100, y 80 of 100 from the handle's centre travel
    expectXY(f.pad, 0.2f, 0.8f);
    f.editor.move(CPoint(-50, -50));
    expectXY(f.pad, 0.f, 0.f);
    f.editor.move(CPoint(900, 900));
    expectXY(f.pad, 1.f, 1.f);
    f.editor.up(CPoint(900, 900));
    EXPECT_EQ(f.listener.events.front(), "beginEdit");
    EXPECT_EQ(f.listener.events.back(), "endEdit");
    // One value for the press and one for each of the two moves. The release at the point of the
    // last move adds none.
    EXPECT_EQ(f.listener.values.size(), 3u);
    EXPECT_EQ(f.pad->getHandleCenter(), CPoint(115, 115));
}

TEST(XYPad, ZoomedFrameDragsInFrameCoordinates)
{
    PadFixture f(1.5);
    // The same frame coordinates as without zoom: only the end point counts, (65 - 15) / 100 and
    // (25 - 15) / 100.
    f.editor.drag(CPoint(35, 95), CPoint(65, 25));
    expectXY(f.pad, 0.5f, 0.1f);
}

TEST(XYPad, KeysAndWheelMoveTheHandle)
{
    PadFixture f;
    f.pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
    f.editor.frame->setFocusView(f.pad);
    // A key moves the handle by 0.1. As y grows downwards, Up takes it from 0.5 to 0.4.
    f.editor.key(VKEY_RIGHT);
    f.editor.key(VKEY_UP);
    expectXY(f.pad, 0.6f, 0.4f);
    f.editor.screen->mouseWheel(CPoint(50, 50), kMouseWheelAxisY, -1); // wheel down: handle down
    f.editor.screen->mouseWheel(CPoint(50, 50), kMouseWheelAxisX, 2);
    expectXY(f.pad, 0.8f, 0.5f);
    // Ten steps of 0.1 from 0.8 would reach 1.8. Packed unclamped, such an x would be off the pad.
    f.editor.screen->mouseWheel(CPoint(50, 50), kMouseWheelAxisX, 10);
    float x, y;
    CXYPad::calculateXY(f.pad->getValue(), x, y);
    EXPECT_FLOAT_EQ(x, 1.f) << "kept on the pad";
    EXPECT_EQ(f.editor.down(CPoint(50, 50), kRButton), kMouseEventNotHandled);
}

TEST(XYPad, DrawsItsHandleInTheFrameColour)
{
    PadFixture f;
    f.pad->setBackColor(kBlackCColor);
    f.pad->setFrameColor(kRedCColor);
    // Puts the handle's centre at (115, 15), so that (114, 15) lies on it and (60, 60) on bare
    // background.
    f.pad->setValue(CXYPad::calculateValue(1.f, 0.f));
    EXPECT_EQ(f.editor.pixelAt(CPoint(114, 15)), kRedCColor);
    EXPECT_EQ(f.editor.pixelAt(CPoint(60, 60)), kBlackCColor);
}

constexpr CColor kLit{0, 255, 0};
constexpr CColor kDark{60, 0, 0};

struct MeterFixture {
    explicit MeterFixture(int32_t style)
    {
        const bool vertical = style == kVertical;
        // Each image is 100 pixels long in the meter's direction, which makes ten LEDs of 10
        // pixels. The files have to be written before they are loaded below.
        testing::writeSolidPng(scratch.file("on.png"), vertical ? 10 : 100, vertical ? 100 : 10, kLit);
        testing::writeSolidPng(scratch.file("off.png"), vertical ? 10 : 100, vertical ? 100 : 10, kDark);
        auto on = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("on.png")));
        auto off = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("off.png")));
        meter = editor.add(new CVuMeter(vertical ? CRect(0, 0, 10, 100) : CRect(0, 0, 100, 10), on, off, 10, style));
    }
    ScratchFolder scratch;
    OffscreenEditor editor{100, 100};
    CVuMeter* meter;
};

TEST(VuMeter, LightsLedsFromTheBottomWithOnAndOffImages)
{
    MeterFixture f(kVertical);
    f.meter->setValue(0.34f); // three LEDs of ten
    // Three LEDs cover the lowest 30 pixels, y 70 to 99, so 69 is the last dark row.
    EXPECT_EQ(f.editor.pixelAt(CPoint(5, 69)), kDark);
    EXPECT_EQ(f.editor.pixelAt(CPoint(5, 70)), kLit);
    EXPECT_EQ(f.editor.pixelAt(CPoint(5, 99)), kLit);
    EXPECT_FALSE(f.meter->isDirty());
    EXPECT_EQ(f.meter->getRectOn(), f.meter->getViewSize());
}

TEST(VuMeter, FallsBackByTheDecreaseStepPerDraw)
{
    MeterFixture f(kVertical);
    f.meter->setValue(1.f);
    f.editor.screen->renderAll();
    f.meter->setValue(0.f);
    // A second draw here would go on to 0.8 and move the edge checked below. Nine LEDs light y 10
    // to 99.
    f.editor.screen->renderAll(); // each draw falls back one step
    EXPECT_EQ(f.editor.screen->getPixel(5, 9), kDark);
    EXPECT_EQ(f.editor.screen->getPixel(5, 10), kLit) << "0.9 after one fall-back step";
    EXPECT_FLOAT_EQ(f.meter->getOldValue(), 0.9f);
}

TEST(VuMeter, HorizontalLightsFromTheLeftAndOutOfRangeValuesAreBounced)
{
    MeterFixture f(kHorizontal);
    f.meter->setDecreaseStepValue(1);
    f.meter->setValue(0.5f);
    EXPECT_EQ(f.editor.pixelAt(CPoint(49, 5)), kLit);
    EXPECT_EQ(f.editor.pixelAt(CPoint(50, 5)), kDark);
    // Limited to the maximum of 1, which lights the last LED too.
    f.meter->setValue(7.f);
    EXPECT_EQ(f.editor.pixelAt(CPoint(99, 5)), kLit);
    EXPECT_FLOAT_EQ(f.meter->getValue(), 1.f);
}

TEST(VuMeter, WithoutAnOnImageDrawsNothing)
{
    OffscreenEditor editor(20, 20);
    auto* meter = editor.add(new CVuMeter(CRect(0, 0, 20, 20), nullptr, nullptr, 4));
    meter->setValue(1);
    EXPECT_EQ(editor.pixelAt(CPoint(5, 5)).alpha, 0);
    // Unlike a meter that has drawn its images, this one stays dirty after the rendering.
    EXPECT_TRUE(meter->isDirty());
}

} // namespace
} // namespace VSTGUI
