// CMeterDetector's coefficients and steps, and CVuMeterEx drawn offscreen and checked on pixels:
// LED meters in both orientations, inverted or not, the 2-LED meter, analog needles.
#include "CMeterDetector.h"
#include "CVuMeterEx.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI {
namespace {

using testing::OffscreenEditor;
using testing::ScratchFolder;

// A coefficient is exp(k / n), where n is the number of steps in the given time: 20 Hz for 500 ms
// gives n = 10. The analog constant leaves about 0.367 of a difference after that time, the other
// one 0.01. A time of zero divides by zero, and the resulting exp(-infinity) = 0 makes the
// envelope follow at once.
TEST(MeterDetector, Coefficients)
{
    const struct {
        float rate, timeMs;
        bool analog;
        float expected;
    } cases[] = {
        {20, 10, true, std::exp(-1.0023935f / 0.2f)},   // 0.0067: almost at once
        {20, 500, true, std::exp(-1.0023935f / 10.f)},  // 0.905
        {20, 500, false, std::exp(-4.6051702f / 10.f)}, // 99 % in the time
        {44100, 1, false, std::exp(-4.6051702f / 44.1f)},
        {20, 0, true, 0.f}, // exp(-infinity)
        {20, 0, false, 0.f},
    };
    for (const auto& c : cases) {
        CMeterDetector d;
        // Attack and release get the same time here, so one expected number serves both
        // coefficients.
        d.init(c.rate, c.timeMs, c.timeMs, c.analog, CMeterDetector::kPeak, false);
        EXPECT_FLOAT_EQ(d.attackCoeff, c.expected) << c.rate << " Hz, " << c.timeMs << " ms, analog " << c.analog;
        EXPECT_FLOAT_EQ(d.releaseCoeff, c.expected);
    }
    CMeterDetector d;
    // Two different times show that the coefficients are kept apart.
    d.init(20, 10, 500, true, CMeterDetector::kPeak, false);
    EXPECT_NEAR(d.attackCoeff, 0.0067f, 0.0001f);
    EXPECT_NEAR(d.releaseCoeff, 0.905f, 0.001f);
    // Changing the mode recomputes from the stored rate and times: the release goes from about
    // 0.905 to about 0.631 without another init.
    d.setTCModeAnalog(false);
    EXPECT_FLOAT_EQ(d.releaseCoeff, std::exp(-4.6051702f / 10.f));
    d.setReleaseTime(0);
    EXPECT_EQ(d.releaseCoeff, 0.f);
    // The new attack time uses the mode set above, hence the 99 % constant.
    d.setAttackTime(500);
    EXPECT_FLOAT_EQ(d.attackCoeff, std::exp(-4.6051702f / 10.f));
}

TEST(MeterDetector, StepsByModeWithInstantAttack)
{
    // The result is what detect returns, the envelope is the state it keeps. RMS stores the mean
    // square and returns its root: 0.3 is kept as 0.09 and comes back as 0.3. In log mode the
    // envelope stays linear and only the result is mapped, as 1 + dB / 60 held at 0 from below:
    // 0.1 is -20 dB, so 40 / 60.
    const struct {
        uint32_t mode;
        bool log;
        float input, result, envelope;
    } cases[] = {
        {CMeterDetector::kPeak, false, -0.5f, 0.5f, 0.5f},
        {CMeterDetector::kMeanSquare, false, -0.5f, 0.25f, 0.25f},
        {CMeterDetector::kRMS, false, -0.5f, 0.5f, 0.25f},
        {CMeterDetector::kRMS, false, 0.3f, 0.3f, 0.09f},
        {7, false, -0.5f, 0.5f, 0.5f},              // an unknown mode detects peaks
        {CMeterDetector::kPeak, false, 3.f, 1.f, 1.f}, // limited to 1
        {CMeterDetector::kPeak, true, 1.f, 1.f, 1.f},  // 0 dB
        {CMeterDetector::kPeak, true, 0.1f, 40.f / 60.f, 0.1f},   // -20 dB
        {CMeterDetector::kPeak, true, 0.001f, 0.f, 0.001f},      // -60 dB
        {CMeterDetector::kPeak, true, 0.0001f, 0.f, 0.0001f},    // below -60 dB
        {CMeterDetector::kPeak, true, 0.f, 0.f, 0.f},
        {CMeterDetector::kPeak, false, NAN, 0.f, 0.f},           // a NaN does not stick
    };
    for (const auto& c : cases) {
        CMeterDetector d;
        // With an attack of 0 a single step reaches the full input, so no history enters the
        // expected numbers.
        d.init(20, 0, 500, true, c.mode, c.log);
        EXPECT_NEAR(d.detect(c.input), c.result, 1e-6) << "mode " << c.mode << " log " << c.log << " input " << c.input;
        EXPECT_NEAR(d.envelope, c.envelope, 1e-7) << "mode " << c.mode << " input " << c.input;
    }
}

// With a lower input the envelope is multiplied by the release coefficient at every step: 1, then
// about 0.905, then about 0.818. The 0.9 that follows is above 0.818 and therefore counts as a
// rise.
TEST(MeterDetector, ReleaseFallsByItsCoefficientAndTinyValuesBecomeZero)
{
    CMeterDetector d;
    d.init(20, 0, 500, true, CMeterDetector::kPeak, false);
    d.detect(1.f);
    const float c = d.releaseCoeff;
    EXPECT_FLOAT_EQ(d.detect(0.f), c);
    EXPECT_FLOAT_EQ(d.detect(0.f), c * c);
    EXPECT_FLOAT_EQ(d.detect(0.9f), 0.9f); // a rise is followed at once
    // Still a normal float, but one release step takes it to about 1.09e-38, under the limit of
    // about 1.18e-38, where it is replaced by zero.
    d.envelope = 1.2e-38f;
    EXPECT_EQ(d.detect(0.f), 0.f); // below the smallest normal float
    d.envelope = 0.7f;
    d.prepareForPlay();
    EXPECT_EQ(d.envelope, 0.f);
}

// Two plainly different opaque colours, so one pixel tells which of the two bitmaps was drawn
// there.
constexpr CColor kOn(0, 200, 0, 255);
constexpr CColor kOff(200, 0, 0, 255);

// The bitmaps are as large as the view, 100 by 100, so a pixel position is also a percentage of
// the meter. The files must be written before they are loaded.
struct MeterFixture {
    MeterFixture()
    {
        testing::writeSolidPng(scratch.file("on.png"), 100, 100, kOn);
        testing::writeSolidPng(scratch.file("off.png"), 100, 100, kOff);
        on = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("on.png")));
        off = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("off.png")));
    }
    CVuMeterEx* meter(int32_t leds, bool inverted, int32_t style, float value)
    {
        auto* m = editor.add(new CVuMeterEx(CRect(0, 0, 100, 100), on, off, leds, inverted, false, style));
        // Attack 0 lets the first drawing show the whole value; a test that needs other times
        // calls init again before it reads a pixel.
        m->getDetector().init(20, 0, 500, true, CMeterDetector::kPeak, false);
        m->setValue(value);
        return m;
    }

    ScratchFolder scratch;
    OffscreenEditor editor{100, 100};
    SharedPointer<CBitmap> on, off;
};

// 0.34 * 10 = 3.4 is cut to three LEDs, 30 of the 100 pixels. The two probes are neighbouring
// pixels, so a shift of the edge by one pixel fails.
TEST(VuMeterEx, LedMetersLightWholeLeds)
{
    // Where the lit part begins and ends for 0.34 on 10 LEDs: three LEDs lit.
    const struct {
        bool inverted;
        int32_t style;
        CPoint litInside, darkInside;
    } cases[] = {
        {false, kVertical, CPoint(50, 70), CPoint(50, 69)},   // from the bottom: rows 70..99 lit
        {true, kVertical, CPoint(50, 29), CPoint(50, 30)},    // from the top
        {false, kHorizontal, CPoint(29, 50), CPoint(30, 50)}, // from the left
        {true, kHorizontal, CPoint(70, 50), CPoint(69, 50)},  // from the right
    };
    for (const auto& c : cases) {
        MeterFixture f;
        CVuMeterEx* m = f.meter(10, c.inverted, c.style, 0.34f);
        EXPECT_EQ(f.editor.pixelAt(c.litInside), kOn) << "inverted " << c.inverted << " style " << c.style;
        EXPECT_EQ(f.editor.pixelAt(c.darkInside), kOff) << "inverted " << c.inverted << " style " << c.style;
        EXPECT_FALSE(m->isDirty());
    }
}

TEST(VuMeterEx, TwoLedMeterSwitchesAtOneHalfUnsmoothed)
{
    MeterFixture f;
    CVuMeterEx* m = f.meter(2, false, kVertical, 0.5f);
    // 10000 ms at 20 Hz is 200 steps, a coefficient of about 0.995: a smoothed value would hardly
    // move in one drawing.
    m->getDetector().init(20, 10000, 10000, true, CMeterDetector::kPeak, false); // would smooth a lot
    // The top row is the last to light, so both LEDs are on; below, the dark bottom row means that
    // none is.
    EXPECT_EQ(f.editor.pixelAt(CPoint(50, 0)), kOn);
    m->setValue(0.49f);
    EXPECT_EQ(f.editor.pixelAt(CPoint(50, 99)), kOff);
}

TEST(VuMeterEx, FallsBackByTheDecreaseStepThroughTheDetector)
{
    MeterFixture f;
    CVuMeterEx* m = f.meter(10, false, kVertical, 1.f);
    // Zero times let values pass the detector unchanged, which leaves the decrease step as the
    // sole cause of the slow fall.
    m->getDetector().init(20, 0, 0, true, CMeterDetector::kPeak, false);
    m->setDecreaseStepValue(0.3f);
    // This call also stores 1 as the old value, from which the next one steps down: 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(m->nextShownValue(), 1.f);
    m->setValue(0.f);
    EXPECT_FLOAT_EQ(m->nextShownValue(), 0.7f); // the old value less one step
    EXPECT_FLOAT_EQ(m->getOldValue(), 0.7f);
    m->setValue(5.f); // bounced into the range first
    EXPECT_FLOAT_EQ(m->nextShownValue(), 1.f);
}

TEST(VuMeterEx, BadCountsAndNoImageDrawNothingWrong)
{
    MeterFixture f;
    for (int32_t leds : {0, -3, 1 << 30}) {
        CVuMeterEx* m = f.meter(leds, false, kVertical, 0.5f);
        f.editor.pixelAt(CPoint(50, 50)); // draws without trouble
        EXPECT_FALSE(m->isDirty()) << leds;
        // Taken out so that the next meter is drawn alone in the frame.
        f.editor.frame->removeView(m);
    }
    auto* bare = f.editor.add(new CVuMeterEx(CRect(0, 0, 100, 100), nullptr, nullptr, 10, false, false));
    // Set by hand so that the check below depends on what drawing does to the flag.
    bare->setDirty();
    f.editor.pixelAt(CPoint(50, 50));
    EXPECT_TRUE(bare->isDirty()); // nothing drawn: stays dirty
}

TEST(VuMeterEx, AnalogNeedleFrames)
{
    ScratchFolder scratch;
    std::vector<CColor> colours;
    for (int i = 0; i < 5; ++i)
        colours.push_back(testing::frameColour(i));
    testing::writeStripPng(scratch.file("needle.png"), 20, 20, colours);
    auto strip = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("needle.png")));
    // Upright, the frame is the value times N - 1: 0.5 * 4 = 2. With N = 50 full scale asks for
    // frame 49, which is limited to 4, the last in the strip.
    const struct {
        bool inverted;
        double frameHeight, frameCount, restFrame;
        float value;
        int frame;
    } cases[] = {
        {false, 20, 5, 4, 0.f, 0}, {false, 20, 5, 4, 0.5f, 2}, {false, 20, 5, 4, 1.f, 4},
        {true, 20, 5, 4, 0.f, 3},  // rests near frame (N - 1) Z / N = 3.2
        {true, 20, 5, 4, 1.f, 0},  // full scale
        {false, 0, 5, 4, 1.f, 0},  // H = 0: always frame 0
        {false, 20, 50, 4, 1.f, 4}, // more frames than the bitmap has: its last
        {true, 20, 0, 4, 0.f, 0},   // N = 0
        {false, 0.5, 5, 4, 1.f, 0}, // frames below a pixel
        {false, 1.11111e20, 5, 4, 1.f, 0}, // a frame taller than any integer
        {true, 1.11111e20, 5, 4, 0.f, 0},
    };
    for (const auto& c : cases) {
        // The view is the size of one frame, so the centre pixel identifies the frame by its
        // colour.
        OffscreenEditor editor(20, 20);
        auto* m = editor.add(new CVuMeterEx(CRect(0, 0, 20, 20), strip, nullptr, 5, c.inverted, true));
        m->getDetector().init(20, 0, 0, true, CMeterDetector::kPeak, false);
        m->setFrameHeight(c.frameHeight);
        m->setFrameCount(c.frameCount);
        m->setRestFrame(c.restFrame);
        m->setValue(c.value);
        const CColor expected = testing::frameColour(c.frame);
        EXPECT_EQ(editor.pixelAt(CPoint(10, 10)), expected)
            << "inverted " << c.inverted << " H " << c.frameHeight << " N " << c.frameCount << " v " << c.value;
    }
}

} // namespace
} // namespace VSTGUI
