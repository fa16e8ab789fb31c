// CAnimKnob: the frame it draws, and its gestures in each knob mode through injected events.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::FixedKnobModeEditor;
using testing::OffscreenEditor;
using testing::RecordingListener;
using testing::ScratchFolder;

// Value v picks frame round(v * (kFrames - 1)), so with five frames the changeovers lie at 0.125,
// 0.375, 0.625 and 0.875. The strip is kFrames * 40 = 200 pixels high.
constexpr int kFrames = 5;
constexpr CRect kKnobRect(10, 10, 50, 50);

struct KnobFixture {
    // The initialiser list follows the declaration order of the members: the editor is given the
    // address of editorInterface, so that member has to be declared, and so built, before it. On
    // destruction the order reverses and the editor goes first.
    explicit KnobFixture(int32_t knobMode, double zoom = 1.0)
        : editorInterface(knobMode), editor(100, 100, zoom, &editorInterface)
    {
        std::vector<CColor> colours;
        for (int i = 0; i < kFrames; ++i)
            colours.push_back(testing::frameColour(i));
        testing::writeStripPng(scratch.file("knob.png"), 40, 40, colours);
        auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("knob.png")));
        // The knob's 40 x 40 area, the frame height of 40 and the frame count must agree with the
        // strip written above, or a pixel read from the knob no longer identifies one frame.
        knob = editor.add(new CAnimKnob(kKnobRect, &listener, 1, kFrames, 40, bitmap));
    }

    ScratchFolder scratch;
    FixedKnobModeEditor editorInterface;
    RecordingListener listener; // outlives the editor, which may end an edit as it goes
    OffscreenEditor editor;
    // Not owned here: the pointer is valid only while the editor keeps the view.
    CAnimKnob* knob;
};

TEST(AnimKnob, DrawsTheFrameOfItsValue)
{
    KnobFixture f(kLinearMode);
    const struct {
        float value;
        int frame;
    } cases[] = {{0.f, 0}, {0.12f, 0}, {0.13f, 1}, {0.5f, 2}, {0.9f, 4}, {1.f, 4}};
    // The pairs straddle the rounding points: 0.12 * 4 = 0.48 gives frame 0, 0.13 * 4 = 0.52 gives
    // frame 1, and 0.9 * 4 = 3.6 gives frame 4. Both the computed index and the drawn pixel are
    // checked, so an error in the bitmap offset shows even when the index is right.
    for (const auto& c : cases) {
        f.knob->setValue(c.value);
        EXPECT_EQ(f.knob->getFrameIndex(), c.frame) << c.value;
        EXPECT_EQ(f.editor.pixelAt(CPoint(30, 30)), testing::frameColour(c.frame)) << c.value;
    }
    f.knob->setInverseBitmap(true);
    f.knob->setValue(0);
    EXPECT_EQ(f.editor.pixelAt(CPoint(30, 30)), testing::frameColour(kFrames - 1));
    // Drawn at 150 % the frame still fills the knob and no other frame shows at its edges.
    KnobFixture zoomed(kLinearMode, 1.5);
    zoomed.knob->setValue(0.5f);
    // The knob covers 10 up to but not including 50, so these two points are its first and last
    // units, where a badly scaled strip would let a neighbouring frame in.
    EXPECT_EQ(zoomed.editor.pixelAt(CPoint(10, 10)), testing::frameColour(2));
    EXPECT_EQ(zoomed.editor.pixelAt(CPoint(49, 49)), testing::frameColour(2));
}

TEST(AnimKnob, LinearDragUpAndRightWithBeginAndEndEdit)
{
    KnobFixture f(kLinearMode);
    f.knob->setValue(0.5f);
    f.editor.down(CPoint(30, 30));
    f.editor.move(CPoint(30, 10)); // 20 pixels up of 200 for the range
    f.editor.move(CPoint(50, 10)); // and 20 right
    f.editor.up(CPoint(50, 10));
    // Both axes add up: 20 / 200 = 0.1 for each move, so 0.5 becomes 0.6 and then 0.7. The press
    // and the release change no value and so send no valueChanged.
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.7f);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0.6", "valueChanged 0.7", "endEdit"}));
}

TEST(AnimKnob, LinearDragClampsFarOutsideTheView)
{
    KnobFixture f(kLinearMode);
    f.knob->setValue(0.5f);
    // The way up is 930 units, which would add 4.65 to the value. The second drag goes left and
    // down, both of which lower it, far past the minimum.
    f.editor.drag(CPoint(30, 30), CPoint(30, -900));
    EXPECT_FLOAT_EQ(f.knob->getValue(), 1.f);
    f.editor.drag(CPoint(30, 30), CPoint(-900, 900));
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.f);
}

TEST(AnimKnob, ZoomModifierIsFinerAndChangingItMidDragDoesNotJump)
{
    KnobFixture f(kLinearMode);
    // The factor multiplies the travel for the whole range while shift is held: 200 * 10 = 2000
    // units, so 20 units make 0.01.
    f.knob->setZoomFactor(10);
    f.knob->setValue(0.5f);
    f.editor.down(CPoint(30, 30), kLButton | kShift);
    f.editor.move(CPoint(30, 10), kLButton | kShift);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.51f) << "20 pixels of 2000";
    // The position is the same and only the modifier differs. The knob has to restart its
    // reckoning from the current point and value here: measured from the press at the coarse rate,
    // the 20 units would give 0.6.
    f.editor.move(CPoint(30, 10), kLButton); // modifier released without moving
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.51f);
    // One unit at the coarse rate is 1 / 200 = 0.005 on top of 0.51.
    f.editor.move(CPoint(30, 9), kLButton);
    EXPECT_NEAR(f.knob->getValue(), 0.515f, 1e-5) << "then coarse again from where it was";
    f.editor.up(CPoint(30, 9));
}

TEST(AnimKnob, AltSwitchesLinearAndCircular)
{
    KnobFixture f(kLinearMode);
    f.knob->setValue(0);
    // Circular: the top of the knob is the middle of the range.
    f.editor.down(CPoint(30, 30), kLButton | kAlt);
    // The point lies straight above the centre (30, 30), so the angle alone gives 0.5. A linear
    // drag of these 19 units would give only 0.095.
    f.editor.move(CPoint(30, 11), kLButton | kAlt);
    f.editor.up(CPoint(30, 11));
    EXPECT_NEAR(f.knob->getValue(), 0.5f, 1e-4);

    KnobFixture circular(kCircularMode);
    circular.knob->setValue(0);
    circular.editor.down(CPoint(30, 30), kLButton | kAlt);
    // 20 units up make 0.1 in linear mode, whereas the dial would read 0.5 at this point, so the
    // result shows which mode was used.
    circular.editor.move(CPoint(30, 10), kLButton | kAlt);
    EXPECT_FLOAT_EQ(circular.knob->getValue(), 0.1f) << "alt makes a circular knob linear";
}

TEST(AnimKnob, CircularFollowsTheAngleAndNeverJumpsAcrossTheGap)
{
    // The dial sweeps 270 degrees clockwise from the lower left to the lower right. Straight up is
    // 135 degrees from the start, 135 / 270 = 0.5, and right is 225 degrees, 225 / 270 = 5/6.
    KnobFixture f(kCircularMode);
    CPoint local(20, 0); // relative to the knob's top-left: straight up
    EXPECT_NEAR(f.knob->valueFromPoint(local), 0.5f, 1e-5);
    local = CPoint(40, 20); // right: 3/4 of the way
    EXPECT_NEAR(f.knob->valueFromPoint(local), 5.f / 6.f, 1e-5);
    local = CPoint(0, 40); // lower left: the start
    EXPECT_NEAR(f.knob->valueFromPoint(local), 0.f, 1e-5);

    f.knob->setValue(0.05f);
    f.editor.down(CPoint(30, 30));
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.05f) << "a press alone does not turn it";
    // Relative to the centre this is (-18, 14), about 38 degrees below the horizontal. The start
    // lies at 45 degrees, so the dial reads about 7 / 270 = 0.026.
    f.editor.move(CPoint(12, 44)); // just above the minimum, lower left
    const float nearMinimum = f.knob->getValue();
    EXPECT_LT(nearMinimum, 0.1f);
    // The mirrored point reads about 0.974. Taking it would swing the knob from one end to the
    // other, so the value is held at the end it was near, exactly 0.
    f.editor.move(CPoint(48, 44)); // across the gap to just below the maximum
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.f) << "stays at its minimum";
    f.editor.up(CPoint(48, 44));
}

TEST(AnimKnob, RelativeCircularMovesByTheAngleChange)
{
    KnobFixture f(kRelativCircularMode);
    f.knob->setValue(0.2f);
    f.editor.down(CPoint(30, 10)); // top: 0.5 on the dial, but no jump
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.2f);
    f.editor.move(CPoint(50, 30)); // right: 5/6 on the dial, a change of 1/3
    // Only the difference between the two dial readings is added: 5/6 - 1/2 = 1/3, so 0.2 becomes
    // about 0.533.
    EXPECT_NEAR(f.knob->getValue(), 0.2f + 1.f / 3.f, 1e-4);
    f.editor.up(CPoint(50, 30));
}

TEST(AnimKnob, DefaultValueModifierResetsWithoutStartingADrag)
{
    KnobFixture f(kLinearMode);
    f.knob->setDefaultValue(0.25f);
    f.knob->setValue(0.8f);
    // The whole edit is over when the press returns, and the result says that no move or release
    // is wanted. Had a drag begun, the 30 units up would have taken the value from 0.25 to 0.4.
    EXPECT_EQ(f.editor.down(CPoint(30, 30), kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    f.editor.move(CPoint(30, 0));
    f.editor.up(CPoint(30, 0));
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.25f);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0.25", "endEdit"}));
}

TEST(AnimKnob, ZoomedFrameKeepsPixelsPerRange)
{
    // At 150 % the knob turns by frame coordinates: 20 frame units are 30 window pixels.
    KnobFixture f(kLinearMode, 1.5);
    f.knob->setValue(0.5f);
    f.editor.drag(CPoint(30, 30), CPoint(30, 10));
    // 20 / 200 = 0.1 in frame units. Counting the 30 window pixels instead would give 0.65.
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.6f);
}

TEST(AnimKnob, OtherButtonsAreNotHandledAndKeysAndWheelStep)
{
    KnobFixture f(kLinearMode);
    f.knob->setValue(0.5f);
    EXPECT_EQ(f.editor.down(CPoint(30, 30), kRButton), kMouseEventNotHandled);
    // The key events below reach the knob through the focus view, so this must come first.
    f.editor.frame->setFocusView(f.knob);
    EXPECT_EQ(f.editor.key(VKEY_UP), kKeyHandled);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.6f);
    // A plain key step is 0.1, and shift makes it a tenth of that: 0.6 becomes 0.59.
    f.editor.key(VKEY_LEFT, 0, MODIFIER_SHIFT);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.59f);
    EXPECT_EQ(f.editor.key(0, 'x'), kKeyNotHandled);
    // Each wheel unit is worth 0.1, so a distance of -2 takes 0.59 to 0.39.
    f.editor.screen->mouseWheel(CPoint(30, 30), kMouseWheelAxisY, -2);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.39f);
    // Ten more units would lead to -0.61 without clamping.
    for (int i = 0; i < 10; ++i)
        f.editor.screen->mouseWheel(CPoint(30, 30), kMouseWheelAxisY, -1);
    EXPECT_FLOAT_EQ(f.knob->getValue(), 0.f) << "kept in range";
}

} // namespace
} // namespace VSTGUI
