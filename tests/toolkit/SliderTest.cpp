// CVerticalSlider and CHorizontalSlider: handle position on pixels, drag, clamping, fine drag,
// travel bounds and the default-value modifier.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using Events = std::vector<std::string>;
using testing::OffscreenEditor;
using testing::RecordingListener;
using testing::ScratchFolder;

// The two colours differ in more than one channel, so one pixel read back tells whether the handle
// or the track covers that spot.
constexpr CColor kTrack{40, 40, 40};
constexpr CColor kHandle{250, 200, 0};

// Places a slider that is 120 pixels long on its axis, from 10 to 130, with a handle 20 pixels
// long. That leaves 100 pixels of travel, so one pixel is a hundredth of the value and the
// expected numbers below can be worked out by hand. The bitmaps pass through real PNG files in the
// scratch folder.
struct SliderFixture {
    // A style of 0 stands for the usual direction, kBottom or kLeft, so a test cannot pass 0 as a
    // style of its own.
    SliderFixture(bool vertical, int32_t minPos = 0, int32_t maxPos = 1, int32_t style = 0)
    {
        testing::writeSolidPng(scratch.file("track.png"), vertical ? 20 : 120, vertical ? 120 : 20, kTrack);
        testing::writeSolidPng(scratch.file("handle.png"), 20, 20, kHandle);
        auto track = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("track.png")));
        auto handle = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("handle.png")));
        if (vertical)
            slider = editor.add(new CVerticalSlider(CRect(10, 10, 30, 130), &listener, 1, minPos, maxPos, handle,
                                                    track, CPoint(0, 0), style ? style : kBottom));
        else
            slider = editor.add(new CHorizontalSlider(CRect(10, 10, 130, 30), &listener, 1, minPos, maxPos, handle,
                                                      track, CPoint(0, 0), style ? style : kLeft));
    }

    // Members are destroyed in reverse order: the editor goes before the listener whose address
    // the slider was given, and before the scratch folder.
    ScratchFolder scratch;
    RecordingListener listener;
    OffscreenEditor editor{200, 200};
    // Plain pointer without ownership; the fixture does not delete the slider it handed to the
    // editor.
    CSlider* slider;
};

TEST(Slider, HandleSitsWhereTheValueSays)
{
    // A 120-pixel slider with a 20-pixel handle travels 100 pixels.
    SliderFixture vertical(true);
    // With the minimum at the bottom the handle's top is 110 - 100 * value, so 0.25 gives 85.
    const struct {
        float value;
        CCoord handleTop;
    } cases[] = {{0.f, 110}, {0.25f, 85}, {1.f, 10}};
    for (const auto& c : cases) {
        vertical.slider->setValue(c.value);
        EXPECT_EQ(vertical.slider->getHandleRect(), CRect(10, c.handleTop, 30, c.handleTop + 20)) << c.value;
        EXPECT_EQ(vertical.editor.pixelAt(CPoint(20, c.handleTop)), kHandle) << c.value;
        // The pixel just above the handle shows the track. At value 1 the handle touches the
        // slider's top edge at 10, so the pixel at 9 lies outside the view and nothing has been
        // painted there.
        EXPECT_EQ(vertical.editor.pixelAt(CPoint(20, c.handleTop - 1)), c.handleTop > 10 ? kTrack : CColor(0, 0, 0, 0));
    }
    SliderFixture horizontal(false);
    horizontal.slider->setValue(0.25f);
    // The left edge is 10 + 100 * 0.25 = 35.
    EXPECT_EQ(horizontal.slider->getHandleRect(), CRect(35, 10, 55, 30)) << "minimum at the left";
    SliderFixture reversed(true, 0, 1, kTop);
    reversed.slider->setValue(0.25f);
    EXPECT_EQ(reversed.slider->getHandleRect().top, 35) << "kTop puts the minimum at the top";
}

TEST(Slider, TravelBoundsNarrowTheTravel)
{
    SliderFixture f(true, 20, 60); // the handle's top travels from 20 to 60 pixels below the top
    f.slider->setValue(0);
    // The bounds count from the slider's top at 10. The minimum sits at the bottom, so value 0
    // takes the larger bound, 10 + 60 = 70, and value 1 the smaller, 10 + 20 = 30.
    EXPECT_EQ(f.slider->getHandleRect().top, 70);
    f.slider->setValue(1);
    EXPECT_EQ(f.slider->getHandleRect().top, 30);
}

TEST(Slider, DraggingTheHandleDoesNotJumpAndClampsOutside)
{
    SliderFixture f(true);
    f.slider->setValue(0.25f); // handle 85..105
    // The press lands 15 pixels below the handle's top, and the drag has to keep that distance.
    f.editor.down(CPoint(20, 100));
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.25f) << "grabbed, not moved";
    // Pointer at 90 less the 15 pixels puts the top at 75, and (110 - 75) / 100 = 0.35.
    f.editor.move(CPoint(20, 90));
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.35f);
    // Far outside the view on both axes: the drag goes on, x plays no part, and the value stops at
    // the maximum.
    f.editor.move(CPoint(500, -400));
    EXPECT_FLOAT_EQ(f.slider->getValue(), 1.f);
    f.editor.up(CPoint(500, -400));
    // Neither the press on the handle nor the release changes the value, so neither adds a
    // valueChanged.
    EXPECT_EQ(f.listener.events, (Events{"beginEdit", "valueChanged 0.35", "valueChanged 1", "endEdit"}));
}

TEST(Slider, PressOnTheTrackCentresTheHandleThere)
{
    SliderFixture f(false);
    f.slider->setValue(0);
    f.editor.down(CPoint(80, 20)); // handle centre to 80: left edge 70, 60 of 100
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.6f);
    // After the jump the drag is relative again: 10 pixels add 0.1.
    f.editor.move(CPoint(90, 20));
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.7f);
    f.editor.up(CPoint(90, 20));
}

TEST(Slider, ZoomModifierDragsFiner)
{
    SliderFixture f(false);
    f.slider->setValue(0.5f); // handle 60..80
    f.editor.down(CPoint(70, 20), kLButton | kShift);
    // 20 pixels count as 2 while shift is held, which is 0.02 of the travel.
    f.editor.move(CPoint(90, 20), kLButton | kShift);
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.52f) << "20 pixels at a tenth";
    // The 10 pixels since the last move count in full and add 0.1. Measured from the press at 70,
    // the value would leap to 0.8.
    f.editor.move(CPoint(100, 20), kLButton);
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.62f) << "coarse again without a jump";
    f.editor.up(CPoint(100, 20));
}

TEST(Slider, ZoomedFrameDragsInFrameCoordinates)
{
    SliderFixture f(false);
    f.editor.frame->setTransform(CGraphicsTransform().scale(1.5, 1.5));
    f.slider->setValue(0.5f);
    f.editor.zoom = 1.5;
    // The points are frame coordinates, so 10 of them add 0.1. Taken as window pixels at this zoom
    // the drag would be 15 long and end at 0.65.
    f.editor.drag(CPoint(70, 20), CPoint(80, 20));
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.6f);
}

TEST(Slider, DefaultValueModifierAndKeys)
{
    SliderFixture f(true);
    f.slider->setDefaultValue(0.5f);
    f.slider->setValue(0.9f);
    // The modifier press does its work at once, and the result tells the caller that no drag
    // follows.
    EXPECT_EQ(f.editor.down(CPoint(20, 50), kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.5f);
    f.editor.frame->setFocusView(f.slider);
    // One arrow key moves the value by a tenth of the range. The view needs the focus first for
    // the key to reach it.
    f.editor.key(VKEY_DOWN);
    EXPECT_FLOAT_EQ(f.slider->getValue(), 0.4f);
    EXPECT_EQ(f.editor.down(CPoint(20, 50), kRButton), kMouseEventNotHandled);
}

} // namespace
} // namespace VSTGUI
