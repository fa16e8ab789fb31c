// MirroredAnimKnob: the knob seen in a mirror turns anticlockwise towards its maximum, whether it
// is dragged linearly or circularly or stepped with the arrow keys; beside it the plain knob
// given the same gestures, which turns the other way.
#include "CAnimKnobEx.h"
#include "MirroredAnimKnob.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using testing::FixedKnobModeEditor;
using testing::OffscreenEditor;

constexpr CRect kKnobRect(0, 0, 40, 40);

struct Knobs {
    explicit Knobs(int32_t knobMode) : modeEditor(knobMode), editor(100, 100, 1.0, &modeEditor) {}
    template <class Knob>
    Knob* add()
    {
        auto* knob = editor.add(new Knob(kKnobRect, nullptr, 1, 4, 40, nullptr, CPoint(0, 0)));
        knob->setValue(0.5f);
        return knob;
    }
    FixedKnobModeEditor modeEditor;
    OffscreenEditor editor;
};

void dragOnce(OffscreenEditor& editor, CPoint from, CPoint to)
{
    editor.down(from);
    editor.move(to);
    editor.up(to);
}

// Linear drags from the middle value: up raises both; sideways they part.
TEST(MirroredAnimKnob, LinearDragsLeftOrUpRaiseTheValue)
{
    const struct {
        CPoint to;
        float mirrored, plain;
    } cases[] = {
        {CPoint(20 - 50, 20), 0.75f, 0.25f},
        {CPoint(20 + 50, 20), 0.25f, 0.75f},
        {CPoint(20, 20 - 50), 0.75f, 0.75f},
        {CPoint(20, 20 + 50), 0.25f, 0.25f},
        {CPoint(20 - 300, 20), 1.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.to.x << ", " << c.to.y);
        Knobs mirrored(kLinearMode), plain(kLinearMode);
        auto* m = mirrored.add<MirroredAnimKnob>();
        auto* p = plain.add<CAnimKnobEx>();
        dragOnce(mirrored.editor, CPoint(20, 20), c.to);
        dragOnce(plain.editor, CPoint(20, 20), c.to);
        EXPECT_FLOAT_EQ(m->getValue(), c.mirrored);
        EXPECT_FLOAT_EQ(p->getValue(), c.plain);
    }
}

// Circularly the value follows the pointer's angle, measured the other way round: the upper
// left is a third of the travel for the plain knob and two thirds for the mirrored one.
TEST(MirroredAnimKnob, CircularDragsFollowTheMirroredAngle)
{
    const struct {
        CPoint at;
        float mirrored, plain;
    } cases[] = {
        {CPoint(5, 5), 2.f / 3.f, 1.f / 3.f},
        {CPoint(35, 5), 1.f / 3.f, 2.f / 3.f},
        {CPoint(20, 2), 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << ", " << c.at.y);
        Knobs mirrored(kCircularMode), plain(kCircularMode);
        auto* m = mirrored.add<MirroredAnimKnob>();
        auto* p = plain.add<CAnimKnobEx>();
        // Pressed near the point, then moved onto it.
        dragOnce(mirrored.editor, CPoint(c.at.x, c.at.y + 1), c.at);
        dragOnce(plain.editor, CPoint(c.at.x, c.at.y + 1), c.at);
        EXPECT_NEAR(m->getValue(), c.mirrored, 1e-5);
        EXPECT_NEAR(p->getValue(), c.plain, 1e-5);
    }
}

TEST(MirroredAnimKnob, TheLeftArrowRaisesTheValue)
{
    Knobs k(kLinearMode);
    auto* knob = k.add<MirroredAnimKnob>();
    knob->setWheelInc(0.1f);
    k.editor.frame->setFocusView(knob);
    k.editor.key(VKEY_LEFT);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    k.editor.key(VKEY_RIGHT);
    k.editor.key(VKEY_RIGHT);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.4f);
    k.editor.key(VKEY_UP);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
}

} // namespace
} // namespace VSTGUI
