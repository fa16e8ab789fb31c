// CKickButtonEx and TextButtonEx: which of press and release reach the listener in each send
// mode, dragged off or not, and the text button's on/off style and highlighted look.
#include "CKickButtonEx.h"
#include "TextButtonEx.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;

// The button takes 40 by 20 pixels of a 100 by 100 frame. The inside point is its centre, and the
// outside point is still in the frame, so a drag there leaves the button but not the editor.
constexpr CRect kButtonRect(10, 10, 50, 30);
constexpr CPoint kInside(30, 20);
constexpr CPoint kOutside(90, 90);

// Runs one whole press and release per table row and compares the complete event list, so an extra
// or missing event fails as surely as a wrong one.
TEST(KickButtonEx, SendModes)
{
    const struct {
        int32_t mode;
        bool dragOff;
        Events expected;
    } cases[] = {
        {kSendOnPressAndRelease, false, {"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}},
        {kSendOnRelease, false, {"beginEdit", "valueChanged 0", "endEdit"}},
        {kSendOnPress, false, {"beginEdit", "valueChanged 1", "endEdit"}},
        // Dragged off: the library's move handling tells of the minimum there.
        {kSendOnRelease, true, {"beginEdit", "valueChanged 0", "valueChanged 0", "endEdit"}},
        {kSendOnPress, true, {"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}},
    };
    for (const auto& c : cases) {
        // The listener is declared before the editor and so is destroyed after it, which keeps it
        // alive as long as the button that points to it. New objects per row keep events from
        // carrying over.
        RecordingListener listener;
        OffscreenEditor editor(100, 100);
        auto* button = editor.add(new CKickButtonEx(kButtonRect, &listener, 4, nullptr));
        button->setSendMode(c.mode);
        editor.down(kInside);
        // The press shows 1 in every mode, even with kSendOnRelease, where the listener is not
        // told of it.
        EXPECT_FLOAT_EQ(button->getValue(), 1.f);
        const CPoint releaseAt = c.dragOff ? kOutside : kInside;
        // The move has to come before the release: the extra minimum in the dragged-off rows is
        // sent while moving, not on letting go.
        if (c.dragOff)
            editor.move(kOutside);
        EXPECT_EQ(editor.up(releaseAt), kMouseEventHandled);
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(listener.events, c.expected) << "mode " << c.mode << " dragged off " << c.dragOff;
    }
    RecordingListener listener;
    OffscreenEditor editor(100, 100);
    auto* button = editor.add(new CKickButtonEx(kButtonRect, &listener, 4, nullptr));
    EXPECT_EQ(button->getSendMode(), kSendOnPressAndRelease);
    CPoint where(kInside);
    // Called on the button directly, with a named point because the handler takes it by reference.
    // A right click must open no gesture, hence the empty event list.
    EXPECT_EQ(button->onMouseDown(where, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events.empty());
}

// Differs from CKickButtonEx in the dragged-off rows: leaving the button sends nothing by itself.
// With kSendOnRelease there is one 0 instead of two, and with kSendOnPress no 0 follows the 1.
TEST(TextButtonEx, KickStyleSendModes)
{
    const struct {
        int32_t mode;
        bool dragOff;
        Events expected;
    } cases[] = {
        {kSendOnPressAndRelease, false, {"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}},
        {kSendOnRelease, false, {"beginEdit", "valueChanged 0", "endEdit"}},
        {kSendOnPress, false, {"beginEdit", "valueChanged 1", "endEdit"}},
        {kSendOnPressAndRelease, true, {"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}},
        {kSendOnRelease, true, {"beginEdit", "valueChanged 0", "endEdit"}}, // still sent when dragged off
        {kSendOnPress, true, {"beginEdit", "valueChanged 1", "endEdit"}},
    };
    for (const auto& c : cases) {
        RecordingListener listener;
        OffscreenEditor editor(100, 100);
        auto* button = editor.add(new TextButtonEx(kButtonRect, &listener, 4, "Go"));
        button->setSendMode(c.mode);
        editor.down(kInside);
        if (c.dragOff) {
            editor.move(kOutside);
            EXPECT_FLOAT_EQ(button->getValue(), 1.f); // a kick stays pressed off the button
        }
        editor.up(c.dragOff ? kOutside : kInside);
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(listener.events, c.expected) << "mode " << c.mode << " dragged off " << c.dragOff;
    }
}

// Two gestures run on one button, the second starting from the 1 that the first one left, so their
// order matters.
TEST(TextButtonEx, OnOffStyleTogglesOnlyWhenReleasedInside)
{
    RecordingListener listener;
    OffscreenEditor editor(100, 100);
    auto* button = editor.add(new TextButtonEx(kButtonRect, &listener, 4, "On", CTextButton::kOnOffStyle));
    editor.down(kInside);
    EXPECT_FLOAT_EQ(button->getValue(), 1.f); // shows its new state while inside
    editor.move(CPoint(50, 30));               // the edges count as inside
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    editor.up(CPoint(50, 30));
    EXPECT_EQ(listener.events, (Events{"beginEdit", "valueChanged 1", "endEdit"}));
    listener.events.clear();
    editor.down(kInside);
    // Pressing again previews the opposite of the current 1. Leaving the button takes the preview
    // back, so the release outside has no change to send and the gesture closes with just its
    // begin and end.
    EXPECT_EQ(button->getValue(), 0.f);
    editor.move(kOutside);
    EXPECT_FLOAT_EQ(button->getValue(), 1.f); // back to what it was
    editor.up(kOutside);
    EXPECT_EQ(listener.events, (Events{"beginEdit", "endEdit"}));
    // The second gesture began at 1 and was abandoned, so the entry state is still 1.
    EXPECT_FLOAT_EQ(button->getEntryState(), 1.f);
    CPoint where(kInside);
    EXPECT_EQ(button->onMouseUp(where, kLButton), kMouseEventNotHandled); // no gesture running
    EXPECT_EQ(button->onMouseMoved(where, kLButton), kMouseEventNotHandled);
}

TEST(TextButtonEx, DrawsHighlightedAboveOneHalfAndFramesOnlyWithBothGradients)
{
    OffscreenEditor editor(100, 100);
    // The empty title keeps text off the centre pixel sampled below, and that centre is well clear
    // of the 2-pixel frame.
    auto* button = editor.add(new TextButtonEx(CRect(0, 0, 60, 40), nullptr, 4, ""));
    button->setRoundRadius(0);
    button->setFrameWidth(2);
    // Both ends of each gradient get the same colour, so the sampled pixel is exact wherever it
    // lies along the gradient.
    const CColor normal(10, 20, 200, 255), lit(250, 200, 0, 255);
    auto plain = SharedPointer<CGradient>::adopt(CGradient::create(0, 1, normal, normal));
    auto bright = SharedPointer<CGradient>::adopt(CGradient::create(0, 1, lit, lit));
    button->setGradient(plain);
    button->setGradientHighlighted(nullptr);
    const CColor background = editor.pixelAt(CPoint(30, 20));
    EXPECT_NE(background, normal); // one gradient alone: no fill
    button->setGradientHighlighted(bright);
    // One half itself still counts as normal; the highlight needs a value strictly above it, as
    // 0.51 shows.
    button->setValue(0.5f);
    EXPECT_EQ(editor.pixelAt(CPoint(30, 20)), normal);
    button->setValue(0.51f);
    EXPECT_EQ(editor.pixelAt(CPoint(30, 20)), lit);
    // Sampling a pixel draws the button first, and that draw clears its dirty flag.
    EXPECT_FALSE(button->isDirty());
}

} // namespace
} // namespace VSTGUI
