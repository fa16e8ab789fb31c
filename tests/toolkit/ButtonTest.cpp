// CKickButton and CTextButton: the frame or look they draw and their gestures.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;
using testing::ScratchFolder;

// The two looks every test here tells apart. They serve as the two frames of the kick button's
// strip and as the gradients of the text button.
constexpr CColor kReleased{0, 0, 200};
constexpr CColor kPressed{200, 0, 0};

// The listener is declared before the editor so that it is destroyed after it and can still hear a
// control that is ending its edit.
struct KickFixture {
    KickFixture()
    {
        // The order matters: the frame at the top is drawn for value 0 and the one below it for
        // value 1.
        testing::writeStripPng(scratch.file("kick.png"), 20, 20, {kReleased, kPressed});
        auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("kick.png")));
        // The area is 20 x 20, the size of one frame, so a pixel at its middle shows the current
        // frame alone.
        button = editor.add(new CKickButton(CRect(10, 10, 30, 30), &listener, 5, 20, bitmap));
    }
    ScratchFolder scratch;
    RecordingListener listener;
    OffscreenEditor editor{100, 100};
    CKickButton* button;
};

TEST(KickButton, IsMomentaryAndShowsItsPressedFrame)
{
    KickFixture f;
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 20)), kReleased);
    f.editor.down(CPoint(20, 20));
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 20)), kPressed);
    f.editor.up(CPoint(20, 20));
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 20)), kReleased);
    // One edit spans press and release, with the value going to 1 and back to 0 inside it.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}));
}

TEST(KickButton, DraggingOutsideReleasesIt)
{
    KickFixture f;
    f.editor.down(CPoint(20, 20));
    // The button covers 10 up to 30, so (60, 60) is outside and (25, 25) inside. Each crossing of
    // the edge changes the value and is reported, but the edit stays open until the release.
    // Released outside, the button is already at 0 and reports nothing more.
    f.editor.move(CPoint(60, 60));
    f.editor.move(CPoint(25, 25));
    f.editor.move(CPoint(60, 60));
    f.editor.up(CPoint(60, 60));
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "valueChanged 0", "valueChanged 1",
                                         "valueChanged 0", "endEdit"}));
}

TEST(KickButton, KeyboardAndOtherButtons)
{
    KickFixture f;
    f.editor.frame->setFocusView(f.button);
    // The key press alone makes the full pulse of 1 and 0 within one edit; no key release is sent.
    EXPECT_EQ(f.editor.key(VKEY_RETURN), kKeyHandled);
    EXPECT_EQ(f.editor.key(0, 'a'), kKeyNotHandled);
    // The list also shows that the unhandled letter key started no edit.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}));
    EXPECT_EQ(f.editor.down(CPoint(20, 20), kRButton), kMouseEventNotHandled);
}

struct TextButtonFixture {
    explicit TextButtonFixture(CTextButton::Style style)
    {
        button = editor.add(new CTextButton(CRect(10, 10, 90, 40), &listener, 2, "Go", style));
        // Both ends of each gradient have the same colour, so the fill is flat and a pixel can be
        // compared exactly wherever it is read.
        button->setGradient(SharedPointer<CGradient>::adopt(CGradient::create(0, 1, kReleased, kReleased)));
        button->setGradientHighlighted(SharedPointer<CGradient>::adopt(CGradient::create(0, 1, kPressed, kPressed)));
    }
    RecordingListener listener;
    OffscreenEditor editor{100, 100};
    CTextButton* button;
};

TEST(TextButton, OnOffTogglesOnReleaseInsideOnly)
{
    TextButtonFixture f(CTextButton::kOnOffStyle);
    // The point is near the upper left corner of the button, away from its middle.
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 15)), kReleased);
    f.editor.down(CPoint(50, 25));
    // Only the look changes on the press. The value is still the old one, and valueChanged is sent
    // on release, once the pointer is known to be inside.
    EXPECT_EQ(f.editor.pixelAt(CPoint(20, 15)), kPressed) << "shows the state it will take";
    f.editor.up(CPoint(50, 25));
    EXPECT_FLOAT_EQ(f.button->getValue(), 1.f);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "endEdit"}));

    f.listener.events.clear();
    f.editor.down(CPoint(50, 25));
    // The point (95, 95) is outside the button, which ends at 90, 40. The edit begun by the press
    // still has to be closed, so beginEdit and endEdit come without a change between them.
    f.editor.move(CPoint(95, 95));
    f.editor.up(CPoint(95, 95));
    EXPECT_FLOAT_EQ(f.button->getValue(), 1.f) << "released outside: no toggle";
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "endEdit"}));
}

TEST(TextButton, KickStyleIsMomentary)
{
    TextButtonFixture f(CTextButton::kKickStyle);
    f.editor.click(CPoint(50, 25));
    // The value is back at 0 after the click, so a listener learns of the click only through
    // valueChanged.
    EXPECT_FLOAT_EQ(f.button->getValue(), 0.f);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}));
    f.editor.frame->setFocusView(f.button);
    // Clearing the list keeps the events of the click from being counted for the key.
    f.listener.events.clear();
    f.editor.key(VKEY_SPACE);
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 1", "valueChanged 0", "endEdit"}));
}

TEST(TextButton, DrawsItsTitleInTheTextColour)
{
    TextButtonFixture f(CTextButton::kKickStyle);
    f.button->setTextColor(kWhiteCColor);
    f.button->setFrameWidth(-1); // a hairline
    // The pixels below are read straight from the screen, so everything is drawn first.
    f.editor.screen->renderAll();
    // The background cannot be counted: its colour is strong in blue or in red, never in both. The
    // limit of 150 lies well below white, so the softened edges of letters count too.
    int whitish = 0;
    for (int x = 10; x < 90; ++x)
        for (int y = 10; y < 40; ++y)
            if (const CColor c = f.editor.screen->getPixel(x, y); c.red > 150 && c.blue > 150)
                ++whitish;
    EXPECT_GT(whitish, 10) << "the caption is drawn";
}

} // namespace
} // namespace VSTGUI
