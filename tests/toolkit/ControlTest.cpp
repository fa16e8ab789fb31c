// CControl's value, range, edit gestures, tag changes and default-value check.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::RecordingListener;

TEST(Control, ValueRangeAndNormalisation)
{
    CControl control(CRect(0, 0, 10, 10));
    EXPECT_EQ(control.getMin(), 0);
    EXPECT_EQ(control.getMax(), 1);
    EXPECT_EQ(control.getTag(), -1);
    control.setMin(-4);
    control.setMax(4);
    // The value is min + 0.75 * (max - min) = -4 + 0.75 * 8 = 2, and reading it back gives (2 + 4)
    // / 8 = 0.75.
    control.setValueNormalized(0.75f);
    EXPECT_FLOAT_EQ(control.getValue(), 2);
    EXPECT_FLOAT_EQ(control.getValueNormalized(), 0.75f);
    control.setValueNormalized(7);
    EXPECT_FLOAT_EQ(control.getValue(), 4) << "normalised values are clamped";
    control.setValue(9); // setValue keeps what it is given ...
    // The raw value stays outside the range, where its normalised form would be 13 / 8 = 1.625.
    // The getter limits that to 1 without changing the value, so code that reads getValue must
    // call bounceValue first if it relies on the range.
    EXPECT_FLOAT_EQ(control.getValue(), 9);
    EXPECT_FLOAT_EQ(control.getValueNormalized(), 1);
    control.bounceValue(); // ... until bounced into the range
    EXPECT_FLOAT_EQ(control.getValue(), 4);
    control.setValue(-9);
    control.bounceValue();
    EXPECT_FLOAT_EQ(control.getValue(), -4);

    CControl degenerate(CRect(0, 0, 1, 1));
    // With min and max both 0 the plain formula would be 0 / 0, which is NaN. The getter has to
    // catch this and return 0.
    degenerate.setMax(0);
    EXPECT_EQ(degenerate.getValueNormalized(), 0) << "an empty range divides by nothing";
    EXPECT_FALSE(std::isnan(degenerate.getValueNormalized()));
}

TEST(Control, ADifferentValueMarksItDirty)
{
    CControl control(CRect(0, 0, 10, 10));
    // The flag is cleared first so that only setValue can account for what is seen after it.
    control.setDirty(false);
    control.setValue(0);
    EXPECT_FALSE(control.isDirty()) << "the same value";
    control.setValue(0.5f);
    EXPECT_TRUE(control.isDirty());
}

TEST(Control, ListenerHearsEditsValueChangesAndTagChangesInOrder)
{
    RecordingListener listener;
    CControl control(CRect(0, 0, 10, 10), &listener, 3);
    control.setValue(0.25f);
    EXPECT_TRUE(listener.events.empty()) << "setValue alone tells nobody";
    control.beginEdit();
    // Edits are counted, and the listener hears just the outermost pair: the second beginEdit and
    // the first endEdit send nothing. The third endEdit must not take the count below zero, or the
    // next edit would go unreported.
    control.beginEdit();
    EXPECT_TRUE(control.isEditing());
    control.valueChanged();
    control.endEdit();
    EXPECT_TRUE(control.isEditing()) << "edits nest";
    control.endEdit();
    control.endEdit(); // unbalanced end is ignored
    EXPECT_FALSE(control.isEditing());
    // The listener is told twice, before the change with the old tag still in place and afterwards
    // with the new one, so it can move whatever it keeps by tag.
    control.setTag(7);
    EXPECT_EQ(listener.events,
              (Events{"beginEdit", "valueChanged 0.25", "endEdit", "tagWillChange 3", "tagDidChange 7"}));
}

TEST(Control, DefaultValueModifierResetsAsOneEdit)
{
    RecordingListener listener;
    CControl control(CRect(0, 0, 10, 10), &listener);
    control.setDefaultValue(0.5f);
    control.setValue(0.9f);
    struct Case {
        CButtonState buttons;
        bool applies;
    };
    // The modifier counts only with the left button and nothing else: shift or a second button
    // beside it rules the reset out. The case that applies comes last, and since the events show a
    // single edit, the refused ones touched nothing.
    const Case cases[] = {
        {kLButton, false},
        {kLButton | kControl | kShift, false},
        {kRButton | kControl, false},
        {kLButton | kRButton | kControl, false},
        {kLButton | kControl, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(control.checkDefaultValue(c.buttons), c.applies) << int32_t(c.buttons);
    EXPECT_FLOAT_EQ(control.getValue(), 0.5f);
    EXPECT_EQ(listener.events, (Events{"beginEdit", "valueChanged 0.5", "endEdit"}));

    listener.events.clear();
    // The press is still claimed, so it cannot go on to start a drag, but an unchanged value opens
    // no edit and the listener hears nothing.
    EXPECT_TRUE(control.checkDefaultValue(kLButton | kControl)) << "used even when already at the default";
    EXPECT_TRUE(listener.events.empty());
}

TEST(Control, RemovalMidGestureEndsTheEdit)
{
    testing::OffscreenEditor editor(50, 50);
    // Declared after the editor, this listener is destroyed before it, so the control has to be
    // out of the frame by the end of the test.
    RecordingListener listener;
    auto* control = editor.add(new CControl(CRect(0, 0, 10, 10), &listener));
    control->beginEdit();
    editor.frame->removeView(control);
    // The test never calls endEdit itself; the removal closes the edit, so a listener is not left
    // with one that never ends.
    EXPECT_EQ(listener.events, (Events{"beginEdit", "endEdit"}));
}

} // namespace
} // namespace VSTGUI
