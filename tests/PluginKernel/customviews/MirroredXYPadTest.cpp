// MirroredXYPad: the pad's value as CXYPadEx holds it, shown and edited with the horizontal axis
// running right to left, through the offscreen frame's injected events and pixels.
#include "MirroredXYPad.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace VSTGUI {
namespace {

using testing::OffscreenEditor;
using testing::RecordingListener;

// A 120-unit pad at the origin with a 20-unit handle: the handle's centre travels 10 .. 110.
struct PadFixture {
    PadFixture()
    {
        pad = editor.add(new MirroredXYPad(CRect(0, 0, 120, 120)));
        pad->setListener(&listener);
        pad->setRoundRectRadius(20);
        pad->setBackColor(kBlackCColor);
        pad->setFrameColor(kWhiteCColor);
        pad->setWheelInc(0.1f);
    }
    float x() const
    {
        float x, y;
        CXYPad::calculateXY(pad->getValue(), x, y);
        return x;
    }
    float y() const
    {
        float x, y;
        CXYPad::calculateXY(pad->getValue(), x, y);
        return y;
    }

    OffscreenEditor editor{120, 120};
    RecordingListener listener;
    MirroredXYPad* pad = nullptr;
};

TEST(MirroredXYPad, TheHandleIsDrawnAndDraggedMirrored)
{
    // Where the pointer is let go, and the value the pad then holds.
    struct Case {
        CPoint drop;
        float x, y;
    } const cases[] = {
        {{10, 10}, 1.f, 0.f},   // top left: x at its end
        {{110, 110}, 0.f, 1.f}, // bottom right
        {{35, 85}, 0.75f, 0.75f},
        {{-50, 60}, 1.f, 0.5f}, // beyond the left edge: clamped
    };
    for (const Case& c : cases) {
        PadFixture f;
        f.pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
        f.editor.down(CPoint(60, 60));
        f.editor.move(c.drop);
        f.editor.up(c.drop);
        // Three decimals each, packed in one float.
        EXPECT_NEAR(f.x(), c.x, 0.0015) << c.drop.x << ", " << c.drop.y;
        EXPECT_NEAR(f.y(), c.y, 0.0015) << c.drop.x << ", " << c.drop.y;
        EXPECT_EQ(f.listener.events.front(), "beginEdit");
        EXPECT_EQ(f.listener.events.back(), "endEdit");
    }
    // x = 0.25 is drawn three quarters across; nothing at the unmirrored place.
    PadFixture f;
    f.pad->setValue(CXYPad::calculateValue(0.25f, 0.5f));
    EXPECT_EQ(f.pad->getDrawnHandleCenter(), CPoint(85, 60));
    EXPECT_EQ(f.editor.pixelAt(CPoint(85, 60)), kWhiteCColor);
    EXPECT_EQ(f.editor.pixelAt(CPoint(35, 60)), kBlackCColor);
}

TEST(MirroredXYPad, ArrowKeysAndTheHorizontalWheelMoveTheHandleAsShown)
{
    struct Case {
        const char* what;
        std::function<void(PadFixture&)> act;
        float dx, dy;
    } const cases[] = {
        {"left arrow", [](PadFixture& f) { f.editor.key(VKEY_LEFT); }, 0.1f, 0.f},
        {"right arrow", [](PadFixture& f) { f.editor.key(VKEY_RIGHT); }, -0.1f, 0.f},
        {"up arrow", [](PadFixture& f) { f.editor.key(VKEY_UP); }, 0.f, -0.1f},
        {"wheel to the right",
         [](PadFixture& f) { f.pad->onWheel(CPoint(60, 60), kMouseWheelAxisX, 1.f, CButtonState()); }, -0.1f, 0.f},
        {"wheel up", [](PadFixture& f) { f.pad->onWheel(CPoint(60, 60), kMouseWheelAxisY, 1.f, CButtonState()); },
         0.f, -0.1f},
    };
    for (const Case& c : cases) {
        PadFixture f;
        f.pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
        f.editor.frame->setFocusView(f.pad);
        const CPoint before = f.pad->getDrawnHandleCenter();
        c.act(f);
        EXPECT_NEAR(f.x(), 0.5f + c.dx, 1e-6) << c.what;
        EXPECT_NEAR(f.y(), 0.5f + c.dy, 1e-6) << c.what;
        // On the screen: a positive dx moves the handle left.
        EXPECT_NEAR(f.pad->getDrawnHandleCenter().x - before.x, -100 * c.dx, 1e-3) << c.what;
    }
}

} // namespace
} // namespace VSTGUI
