// CAnimKnobEx (switch mode, default-value click, circular gap, zoom modifier mid-drag),
// CustomKnobView's messages, the sliders' default-value click and release, and
// KnobLinkController, through the offscreen frame's injected events.
#include "CAnimKnobEx.h"
#include "CSliderEx.h"
#include "CustomKnobView.h"
#include "KnobLinkController.h"
#include "TextButtonEx.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::FixedKnobModeEditor;
using testing::OffscreenEditor;
using testing::RecordingListener;
using testing::ScratchFolder;

// Frames are numbered 0 to 3, so full scale is frame 3 and a switch knob with 3 steps has one
// frame for each position.
constexpr int kFrames = 4;
constexpr CRect kKnobRect(0, 0, 40, 40);

// Press, one move, release.
void dragOnce(OffscreenEditor& editor, CPoint from, CPoint to)
{
    // The move covers the whole distance and the release adds none. In linear mode the full range
    // is 200 pixels, so going from y 20 to y 0 raises the value by 20 / 200 = 0.1.
    editor.down(from);
    editor.move(to);
    editor.up(to);
}

// Gives a test an offscreen editor, a recording listener and a strip bitmap whose frames have one
// plain colour each, so one sampled pixel tells which frame was drawn. The knob mode is fixed
// through modeEditor, linear unless a test asks for another.
struct KnobFixture {
    explicit KnobFixture(int32_t knobMode = kLinearMode) : modeEditor(knobMode), editor(100, 100, 1.0, &modeEditor)
    {
        std::vector<CColor> colours;
        for (int i = 0; i < kFrames; ++i)
            colours.push_back(testing::frameColour(i));
        // The file has to be written before it is loaded on the next line; both happen in the
        // constructor body, when the scratch folder already exists.
        testing::writeStripPng(scratch.file("knob.png"), 40, 40, colours);
        strip = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("knob.png")));
    }
    CAnimKnobEx* knob(bool switchMode = false)
    {
        // The knob gets tag 1 and reports to the fixture's listener. Calling this twice would put
        // two knobs on the same spot.
        return editor.add(new CAnimKnobEx(kKnobRect, &listener, 1, kFrames, 40, strip, CPoint(0, 0), switchMode));
    }

    ScratchFolder scratch;
    // Declaration order matters here. The editor receives the address of modeEditor, which
    // therefore has to be built first, and the listener has to outlive the editor, whose controls
    // point to it.
    FixedKnobModeEditor modeEditor;
    RecordingListener listener;
    OffscreenEditor editor;
    SharedPointer<CBitmap> strip;
};

// The listener hears the raw drag value, while the knob itself settles on a step when it is drawn.
TEST(AnimKnobEx, SwitchModeReportsTheDragAndHoldsTheStepItDraws)
{
    KnobFixture f;
    CAnimKnobEx* k = f.knob(true);
    k->setMaxControlValue(3);
    f.editor.down(CPoint(20, 20));
    // The target y is -160, outside the frame; the drag still counts in full once the knob has
    // taken the press.
    f.editor.move(CPoint(20, 20 - 180)); // 0.9 of the 200-pixel range
    f.editor.up(CPoint(20, 20 - 180));
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0.9", "endEdit"}));
    // Drawn as 2/3 (frame 2 of 0..3) and holding 2/3 after the draw.
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 20)), testing::frameColour(2));
    // With 3 steps, 0.9 * 3 = 2.7 is cut down to 2, which gives 2/3. The value has to be read
    // after the pixel, because it is the draw that replaces it.
    EXPECT_FLOAT_EQ(k->getValue(), 2.f / 3.f);

    const struct {
        // Values are cut down, not rounded: 0.99 with 1 step gives 0, and 0.34 * 3 = 1.02 gives
        // step 1, held as 1/3. A step count of 0 or below leaves the value as it is.
        float steps, value, held;
    } cases[] = {{1, 0.99f, 0}, {1, 1, 1}, {3, 0.34f, 1.f / 3.f}, {3, 0.f, 0}, {0, 0.4f, 0.4f}, {-2, 0.4f, 0.4f}};
    for (const auto& c : cases) {
        k->setMaxControlValue(c.steps);
        k->setValue(c.value);
        // The colour is not wanted here; the call is made for the draw, which puts the value on
        // its step.
        f.editor.pixelAt(CPoint(20, 20));
        EXPECT_FLOAT_EQ(k->getValue(), c.held) << c.steps << " steps, value " << c.value;
    }
}

// A click with the default-value modifier is a complete gesture inside the mouse-down: begin,
// change and end.
TEST(AnimKnobEx, DefaultValueModifierClick)
{
    KnobFixture f;
    CAnimKnobEx* k = f.knob();
    k->setDefaultValue(0.25f);
    k->setValue(0.8f);
    const CButtonState withDefault(kLButton | CControl::kDefaultValueModifier);
    // This result asks for no further move or release events, so a drag cannot follow the jump to
    // the default.
    EXPECT_EQ(f.editor.down(CPoint(20, 20), withDefault), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0.25", "endEdit"}));
    EXPECT_FALSE(k->isEditing());
    // At the default already: nothing changes, nothing is sent, and no drag starts.
    f.listener.events.clear();
    // The press still opens and closes a gesture, but with no value between the two. The 20 pixels
    // moved afterwards would have added 0.1 if a drag had begun.
    f.editor.down(CPoint(20, 20), withDefault);
    f.editor.move(CPoint(20, 0), withDefault);
    f.editor.up(CPoint(20, 0), withDefault);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit"}));
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
    // Other buttons are not the knob's; the modifier with another one held too is a plain drag.
    EXPECT_EQ(f.editor.down(CPoint(20, 20), kRButton), kMouseEventNotHandled);
    f.editor.up(CPoint(20, 20), kRButton);
    // The modifier has to be the only one held. With Shift as well the press is answered as an
    // ordinary drag, and the release below closes it.
    EXPECT_EQ(f.editor.down(CPoint(20, 20), CButtonState(kLButton | kShift | CControl::kDefaultValueModifier)),
              kMouseEventHandled);
    f.editor.up(CPoint(20, 20));
}

// In circular mode the value follows the angle around the centre (20, 20), and the lower gap
// separates minimum from maximum.
TEST(AnimKnobEx, CircularDragDoesNotJumpAcrossTheGap)
{
    KnobFixture f(kCircularMode);
    CAnimKnobEx* k = f.knob();
    // Just right of the minimum (lower left, 225 degrees) and round clockwise past the bottom to
    // just left of the maximum (lower right).
    f.editor.down(CPoint(8, 33));
    const float nearMinimum = k->getValue();
    EXPECT_LT(nearMinimum, 0.1f);
    // The first point is almost straight below the centre, the second beside the maximum. Crossing
    // the gap must keep 0; taking the angle at face value would throw the knob to full scale.
    f.editor.move(CPoint(19, 38));
    f.editor.move(CPoint(32, 33));
    f.editor.up(CPoint(32, 33));
    EXPECT_EQ(k->getValue(), 0.f);
    // A drag the long way round reaches the maximum.
    f.editor.down(CPoint(8, 33));
    // The points go clockwise over left, top and right in moderate steps, so no move looks like a
    // leap over the gap.
    for (const CPoint p : {CPoint(2, 20), CPoint(8, 5), CPoint(20, 1), CPoint(33, 6), CPoint(38, 20), CPoint(33, 33)})
        f.editor.move(p);
    f.editor.up(CPoint(33, 33));
    EXPECT_GT(k->getValue(), 0.9f);
    // Alt swaps a circular knob mode for linear: up raises.
    k->setValue(0.5f);
    // Alt is held from the press on. The 20 pixels up then count as in linear mode: 0.5 + 20 / 200
    // = 0.6.
    f.editor.down(CPoint(20, 20), CButtonState(kLButton | kAlt));
    f.editor.move(CPoint(20, 0), CButtonState(kLButton | kAlt));
    f.editor.up(CPoint(20, 0));
    EXPECT_FLOAT_EQ(k->getValue(), 0.6f);
}

// Follows one drag through pressing and releasing the modifier; each expected value builds on the
// one before.
TEST(AnimKnobEx, ZoomModifierChangeMidDragKeepsTheValue)
{
    KnobFixture f;
    CAnimKnobEx* k = f.knob();
    // A factor of 10 stretches the range from 200 to 2000 pixels, so one pixel is worth 0.0005
    // instead of 0.005.
    k->setZoomFactor(10);
    k->setValue(0.5f);
    const CButtonState zoomed(kLButton | CControl::kZoomModifier);
    f.editor.down(CPoint(20, 30));
    f.editor.move(CPoint(20, 10)); // 20 up: +0.1
    EXPECT_FLOAT_EQ(k->getValue(), 0.6f);
    // The modifier is noticed at the next pixel: that pixel still counts at full speed, the
    // ones after it at a tenth, and letting go of it again changes nothing at once either.
    f.editor.move(CPoint(20, 9), zoomed);
    // One pixel at full speed: 0.6 + 1 / 200 = 0.605.
    EXPECT_FLOAT_EQ(k->getValue(), 0.605f);
    f.editor.move(CPoint(20, -11), zoomed);
    // Twenty pixels at the slow speed: 20 / 2000 = 0.01.
    EXPECT_FLOAT_EQ(k->getValue(), 0.615f);
    f.editor.move(CPoint(20, -12));
    // The pixel at which the modifier is let go still counts slowly, adding 0.0005. The next ten
    // run at full speed and add 0.05, giving 0.6655. The tolerance leaves room for float rounding.
    EXPECT_NEAR(k->getValue(), 0.6155f, 1e-6);
    f.editor.move(CPoint(20, -22));
    EXPECT_NEAR(k->getValue(), 0.6655f, 1e-6);
    f.editor.up(CPoint(20, -22));
    // A drag that starts with the modifier is fine from the first pixel.
    k->setValue(0.5f);
    // This drag is horizontal: 20 pixels to the right raise the value as 20 pixels up would, here
    // by 20 / 2000 = 0.01.
    f.editor.down(CPoint(10, 20), zoomed);
    f.editor.move(CPoint(30, 20), zoomed);
    f.editor.up(CPoint(30, 20), zoomed);
    EXPECT_FLOAT_EQ(k->getValue(), 0.51f);
}

// Frame counts and heights that do not fit the 4-frame strip must still pick a frame that exists,
// or draw nothing.
TEST(AnimKnobEx, BadFrameSettingsDrawWithinTheBitmap)
{
    KnobFixture f;
    const struct {
        int32_t frames;
        CCoord height;
        float value;
        int shownFrame; // -1: nothing drawn
    } cases[] = {{40, 40, 1.f, kFrames - 1}, {0, 40, 1.f, 0}, {-5, 40, 0.5f, 0}, {kFrames, 0, 0.5f, -1},
                 {kFrames, -10, 0.5f, -1}, {kFrames, 0.5, 1.f, 0}};
    for (const auto& c : cases) {
        // A fresh editor per row keeps an earlier row's knob from showing through when nothing is
        // drawn; the fixture lends just its bitmap.
        OffscreenEditor editor(40, 40);
        auto* k = editor.add(new CAnimKnobEx(kKnobRect, nullptr, 1, c.frames, c.height, f.strip));
        k->setValue(c.value);
        const CColor pixel = editor.pixelAt(CPoint(20, 20));
        if (c.shownFrame >= 0)
            EXPECT_EQ(pixel, testing::frameColour(c.shownFrame)) << c.frames << " frames of " << c.height;
        else
            EXPECT_NE(pixel, testing::frameColour(kFrames / 2)) << c.frames << " frames of " << c.height;
        // Holds for the rows that draw nothing too: the flag is cleared either way.
        EXPECT_FALSE(k->isDirty());
    }
}

// The greeting is answered within sendMessage itself, whereas alpha messages wait until
// updateView.
TEST(CustomKnobView, MessagesGreetingAndAlpha)
{
    KnobFixture f;
    auto* k = f.editor.add(new CustomKnobView(kKnobRect, &f.listener, 1, kFrames, 40, f.strip));
    KnobViewMessage greeting;
    greeting.messageCode = KnobViewMessage::kGreetingRequest;
    greeting.requestText = "Hello There!";
    k->sendMessage(&greeting);
    EXPECT_EQ(greeting.replyText, "I'm Here!!");
    // The reply carries the view's ICustomView side, so the pointer is cast before comparing; a
    // base-class pointer may differ from the object's own address.
    EXPECT_EQ(greeting.replyView, static_cast<ICustomView*>(k));
    // The request text is matched with its case. A mismatch leaves the reply fields as they were,
    // empty and null.
    KnobViewMessage wrongCase;
    wrongCase.messageCode = KnobViewMessage::kGreetingRequest;
    wrongCase.requestText = "hello there!";
    k->sendMessage(&wrongCase);
    EXPECT_EQ(wrongCase.replyText, "");
    EXPECT_EQ(wrongCase.replyView, nullptr);
    for (double alpha : {0.2, 0.7, 0.4}) {
        KnobViewMessage m;
        m.messageCode = KnobViewMessage::kSetAlpha;
        m.value = alpha;
        k->sendMessage(&m);
    }
    // A null message must be ignored, and it must not disturb the three alphas already waiting.
    k->sendMessage(nullptr);
    EXPECT_FLOAT_EQ(k->getAlphaValue(), 1.f); // nothing happens before the tick
    k->updateView();
    EXPECT_FLOAT_EQ(k->getAlphaValue(), 0.4f); // the last of them
    // Neither the messages nor a pushed data value may look like a user edit, so the listener has
    // heard nothing by the end.
    k->pushDataValue(0.9);
    EXPECT_TRUE(f.listener.events.empty());
}

// Alpha messages wait in a queue of fixed size; when it is full, the newcomer is refused and
// counted.
TEST(CustomKnobView, AFullQueueDropsTheNewestUntilTheNextTick)
{
    KnobFixture f;
    auto* k = f.editor.add(new CustomKnobView(kKnobRect, nullptr, 1, kFrames, 40, f.strip));
    KnobViewMessage m;
    m.messageCode = KnobViewMessage::kSetAlpha;
    // The bound is inclusive, so one message more than the capacity is sent. That last one carries
    // 0.1 and the others 0.5, which makes it visible which was dropped.
    for (size_t i = 0; i <= CustomKnobView::kQueueCapacity; ++i) {
        m.value = i < CustomKnobView::kQueueCapacity ? 0.5 : 0.1;
        k->sendMessage(&m);
    }
    EXPECT_EQ(k->droppedMessages(), 1u);
    k->updateView();
    EXPECT_FLOAT_EQ(k->getAlphaValue(), 0.5f); // the dropped 0.1 never arrives
    m.value = 0.3;
    // The tick has emptied the queue, so there is room again and 0.3 gets through.
    k->sendMessage(&m);
    k->updateView();
    EXPECT_FLOAT_EQ(k->getAlphaValue(), 0.3f);
}

TEST(SliderEx, DefaultValueClickAndReleaseEndTheGesture)
{
    // Runs the same steps for both orientations; the point (10, 10) lies inside the 20 by 100
    // slider as well as the 100 by 20 one.
    for (bool vertical : {true, false}) {
        RecordingListener listener;
        OffscreenEditor editor(100, 100);
        // The two classes are unrelated pointer types to the conditional operator, so one branch
        // is cast to their common base CSlider.
        CSlider* slider = vertical ? static_cast<CSlider*>(editor.add(new CVerticalSliderEx(
                                         CRect(0, 0, 20, 100), &listener, 1, 0, 1, nullptr, nullptr, CPoint(0, 0), kBottom)))
                                   : editor.add(new CHorizontalSliderEx(CRect(0, 0, 100, 20), &listener, 1, 0, 1, nullptr,
                                                                        nullptr, CPoint(0, 0), kLeft));
        slider->setDefaultValue(0.3f);
        slider->setValue(0.9f);
        // The value comes from the default and not from the click position, and the whole gesture
        // is over after the click.
        editor.click(CPoint(10, 10), CButtonState(kLButton | CControl::kDefaultValueModifier));
        EXPECT_FLOAT_EQ(slider->getValue(), 0.3f) << vertical;
        EXPECT_EQ(listener.events, (Events{"beginEdit", "valueChanged 0.3", "endEdit"})) << vertical;
        listener.events.clear();
        editor.down(CPoint(10, 10));
        EXPECT_TRUE(slider->isEditing());
        editor.up(CPoint(500, 500), kRButton); // any release ends it
        EXPECT_FALSE(slider->isEditing());
        EXPECT_EQ(listener.events.back(), "endEdit");
    }
}

// A parent controller that records what reaches it.
class RecordingController : public IController {
public:
    void valueChanged(CControl* control) override
    {
        events.push_back("valueChanged " + std::to_string(control->getTag()) + " " +
                         testing::formatValue(control->getValueNormalized()));
    }
    void controlBeginEdit(CControl* control) override { events.push_back("beginEdit " + std::to_string(control->getTag())); }
    void controlEndEdit(CControl* control) override { events.push_back("endEdit " + std::to_string(control->getTag())); }
    void controlTagWillChange(CControl* control) override
    {
        // The suffix records whether this controller is the control's listener at the moment of
        // the call, which shows if the link controller has put its parent in place while passing
        // the tag change on.
        events.push_back("tagWillChange " + std::to_string(control->getTag()) + (control->getListener() == this ? " mine" : ""));
    }
    void controlTagDidChange(CControl* control) override
    {
        events.push_back("tagDidChange " + std::to_string(control->getTag()) + (control->getListener() == this ? " mine" : ""));
    }
    std::vector<std::string> events;
};

// Events travel from a control to the link controller and from there to the parent. The controls
// therefore take the link as their listener, and the expected lists are what the parent hears.
TEST(KnobLinkController, LinksKnobsWhileTheSwitchIsOn)
{
    KnobFixture f;
    RecordingController parent;
    KnobLinkController link(&parent);
    UIAttributes none;
    auto* a = f.editor.add(new CAnimKnobEx(CRect(0, 0, 40, 40), &link, 2, kFrames, 40, f.strip));
    auto* b = f.editor.add(new CustomKnobView(CRect(40, 0, 80, 40), &link, 3, kFrames, 40, f.strip));
    auto* c = f.editor.add(new CAnimKnobEx(CRect(0, 40, 40, 80), &link, 6, kFrames, 40, f.strip));
    auto* button = f.editor.add(new TextButtonEx(CRect(40, 40, 80, 60), &link, 9, "Link", CTextButton::kOnOffStyle));
    auto* other = f.editor.add(new CVerticalSliderEx(CRect(80, 0, 100, 100), &link, 7, 0, 1, nullptr, nullptr,
                                                     CPoint(0, 0), kBottom));
    // The link learns of its controls through verifyView, which hands each view back unchanged.
    // The button comes before knob c to show that knobs seen after the switch still join.
    for (CView* v : std::initializer_list<CView*>{a, b, button, c, other})
        EXPECT_EQ(link.verifyView(v, none, nullptr), v);
    // Knobs are kept in the order seen, and the slider is left out.
    EXPECT_EQ(link.getLinkedKnobs(), (std::vector<CControl*>{a, b, c}));
    EXPECT_EQ(link.getLinkSwitch(), button);

    // Off: a knob moves alone.
    dragOnce(f.editor, CPoint(20, 20), CPoint(20, 0));
    EXPECT_EQ(parent.events, (Events{"beginEdit 2", "valueChanged 2 0.1", "endEdit 2"}));
    EXPECT_EQ(b->getValue(), 0.f);
    // On: the others follow, each told to the parent before the moved one.
    parent.events.clear();
    f.editor.click(CPoint(60, 50));
    EXPECT_TRUE(link.isLinkOn());
    // Clearing again drops the events of the button click itself, leaving just the drag to
    // compare.
    parent.events.clear();
    dragOnce(f.editor, CPoint(60, 20), CPoint(60, 0)); // knob b from 0 to 0.1
    // Knob a already stood at 0.1 from the first drag and is reported all the same. Begin and end
    // are sent for the dragged knob alone.
    EXPECT_EQ(parent.events, (Events{"beginEdit 3", "valueChanged 2 0.1", "valueChanged 6 0.1", "valueChanged 3 0.1",
                                     "endEdit 3"}));
    EXPECT_FLOAT_EQ(c->getValue(), 0.1f);
    // A control outside the group is passed on alone, and the switch off unlinks again.
    parent.events.clear();
    // Called directly while the link is still on, so it is the slider's absence from the group,
    // not the switch, that keeps the knobs still.
    link.valueChanged(other);
    EXPECT_EQ(parent.events, (Events{"valueChanged 7 0"}));
    f.editor.click(CPoint(60, 50));
    EXPECT_FALSE(link.isLinkOn());
    parent.events.clear();
    // Knob c starts from the 0.1 it took over while linked, so the drag ends at 0.2 while a stays
    // at 0.1.
    dragOnce(f.editor, CPoint(20, 60), CPoint(20, 40));
    EXPECT_EQ(parent.events, (Events{"beginEdit 6", "valueChanged 6 0.2", "endEdit 6"}));
    EXPECT_FLOAT_EQ(a->getValue(), 0.1f);
}

TEST(KnobLinkController, WithoutATextButtonNeverLinksAndTagChangesReachTheParentAsItsOwn)
{
    KnobFixture f;
    RecordingController parent;
    KnobLinkController link(&parent);
    UIAttributes none;
    auto* a = f.editor.add(new CAnimKnobEx(CRect(0, 0, 40, 40), &link, 2, kFrames, 40, f.strip));
    auto* b = f.editor.add(new CAnimKnobEx(CRect(40, 0, 80, 40), &link, 3, kFrames, 40, f.strip));
    link.verifyView(a, none, nullptr);
    link.verifyView(b, none, nullptr);
    a->setValueNormalized(1.f);
    // Setting the value does not send it, so the change is reported by hand. Without a switch the
    // second knob has to stay at 0.
    link.valueChanged(a);
    EXPECT_EQ(b->getValue(), 0.f);
    parent.events.clear();
    a->setTag(5);
    // The first event carries the old tag and the second the new one; in both the control names
    // the parent as its listener.
    EXPECT_EQ(parent.events, (Events{"tagWillChange 2 mine", "tagDidChange 5 mine"}));
    // The swap lasts just for the forwarded calls; afterwards the link is the listener again, or
    // it would miss the knob's later changes.
    EXPECT_EQ(a->getListener(), &link);
    // An on/off text button that is on when it is seen turns the link on.
    auto* button = f.editor.add(new TextButtonEx(CRect(40, 40, 80, 60), &link, 9, "Link", CTextButton::kOnOffStyle));
    // The value is set before the view is shown to the link, so the link has to read the button's
    // state there and cannot wait for a click.
    button->setValue(1.f);
    link.verifyView(button, none, nullptr);
    EXPECT_TRUE(link.isLinkOn());
}

} // namespace
} // namespace VSTGUI
