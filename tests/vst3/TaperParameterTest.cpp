// The host-side taper parameters: their curves with the single-precision roundings, clamping,
// defaults placed by the curve, display text in and out, the volt/octave ranges without an
// octave curve, and the read-only meter parameter.
#include "HostText.h"
#include "LinearParameter.h"
#include "PeakParameter.h"
#include "TaperParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Korvo;
using VST3Host::toUtf16;
using VST3Host::toUtf8;

namespace {

// Builds log, anti-log and volt/octave parameters through one helper and checks what a host sees
// of them: plain values, normalized values and text. Many of the checks are rows of a local table
// run through a loop, with the curve, range or input printed on failure. Parameters are held by an
// IPtr inside a test or a loop pass, so no state passes from one test to the next. The curves are
// pinned to fixed numbers first; the default-placement test can then use the parameter's own
// toNormalized as its yardstick. The closing tests do the same for a linear and a meter parameter.
enum class Curve { kLog, kAntiLog, kVoltOctave };

const char* nameOf(Curve curve)
{
    switch (curve) {
    case Curve::kLog:
        return "log";
    case Curve::kAntiLog:
        return "anti-log";
    default:
        return "volt/octave";
    }
}

// owned takes over the reference that new starts with, so the returned IPtr is the sole owner and
// the parameter goes away with it. Left at 0.0, defaultPlain lies below a range such as 20..20000;
// that does not disturb tests which pass their values in and ignore the stored one.
IPtr<TaperParameter> makeTaper(Curve curve, double lo, double hi, double defaultPlain = 0.0)
{
    const TChar* title = STR16("T");
    switch (curve) {
    case Curve::kLog:
        return owned(new LogParameter(title, 1, STR16("Hz"), lo, hi, defaultPlain));
    case Curve::kAntiLog:
        return owned(new AntiLogParameter(title, 1, STR16("Hz"), lo, hi, defaultPlain));
    default:
        return owned(new VoltOctaveParameter(title, 1, STR16("Hz"), lo, hi, defaultPlain));
    }
}

std::string textOf(const Parameter& parameter, ParamValue normalized)
{
    // Zeroed first, so a toString that wrote nothing would give an empty string here instead of
    // stray characters.
    String128 text{};
    parameter.toString(normalized, text);
    return toUtf8(text);
}

}  // namespace

TEST(TaperParameter, CurvesGiveTheSinglePrecisionValues)
{
    enum Direction { kToPlain, kToNormalized };
    struct Case {
        Curve curve;
        double lo, hi;
        Direction direction;
        // The meaning of in and out swaps with direction: plain from normalized, or the reverse. A
        // tolerance of 0.0 demands exact equality, used where the ends of a log range must come
        // back unrounded and where an input below the range is clamped.
        double in, out, tolerance;
    };
    // The log rows scale the unit curve onto their range: 20 + 19980 * 0.8753766 is 17510.02. The
    // anti-log value at 0.5 is almost the mirror image, 1 - 0.8753766 = 0.1246234, but comes out
    // as 0.1246240, a gap that 5e-8 can tell apart. From 20 to 20480 is a factor of 1024, or ten
    // octaves, so 0.5 lies five octaves up at 20 * 32 = 640.
    const Case cases[] = {
        {Curve::kLog, 0, 1, kToPlain, 0.5, 0.8753766, 5e-8},
        {Curve::kLog, 0, 1, kToPlain, 0.25, 0.7514603, 5e-8},
        {Curve::kLog, 0, 1, kToNormalized, 0.8753766, 0.5002418, 5e-8},
        {Curve::kLog, 20, 20000, kToPlain, 0.0, 20.0, 0.0},
        {Curve::kLog, 20, 20000, kToPlain, 1.0, 20000.0, 0.0},
        {Curve::kLog, 20, 20000, kToPlain, 0.5, 17510.02, 0.005},
        {Curve::kAntiLog, 0, 1, kToPlain, 0.5, 0.1246240, 5e-8},
        {Curve::kVoltOctave, 20, 20480, kToPlain, 0.5, 640.0, 640.0 * 1e-6},
        {Curve::kVoltOctave, 20, 20480, kToNormalized, 640.0, 0.5, 1e-7},
        {Curve::kVoltOctave, 20, 20480, kToNormalized, 10.0, 0.0, 0.0},
        {Curve::kVoltOctave, 20, 20480, kToPlain, 0.0, 20.0, 1e-5},
        {Curve::kVoltOctave, 20, 20480, kToPlain, 1.0, 20480.0, 0.01},
    };
    for (const Case& c : cases) {
        IPtr<TaperParameter> parameter = makeTaper(c.curve, c.lo, c.hi);
        const double result = c.direction == kToPlain ? parameter->toPlain(c.in) : parameter->toNormalized(c.in);
        EXPECT_NEAR(result, c.out, c.tolerance)
            << nameOf(c.curve) << " " << c.lo << ".." << c.hi
            << (c.direction == kToPlain ? " toPlain(" : " toNormalized(")
            << c.in << ")";
    }
}

TEST(TaperParameter, RoundTripsMoveByPartsInTenThousand)
{
    IPtr<TaperParameter> antiLog = makeTaper(Curve::kAntiLog, 0, 1);
    // Going to 0.1246240 and back loses about 2.4e-4. The log curve in the table above errs by
    // about as much upwards, from 0.5 to 0.5002418.
    EXPECT_NEAR(antiLog->toNormalized(antiLog->toPlain(0.5)), 0.4997597, 5e-8);
    // The two directions of the logarithmic curves are not exact inverses.
    for (Curve curve : {Curve::kLog, Curve::kAntiLog}) {
        IPtr<TaperParameter> parameter = makeTaper(curve, 0, 1);
        // Repeated addition leaves n slightly off the exact multiples of 0.05. That does no harm,
        // because the same n serves as input and as expected result.
        for (double n = 0.05; n < 1.0; n += 0.05)
            EXPECT_NEAR(parameter->toNormalized(parameter->toPlain(n)), n, 1e-3) << nameOf(curve) << " at " << n;
    }
    IPtr<TaperParameter> octaves = makeTaper(Curve::kVoltOctave, 20, 20480);
    // The octave curve has to invert a thousand times more closely than the two logarithmic ones.
    for (double n = 0.05; n < 1.0; n += 0.05)
        EXPECT_NEAR(octaves->toNormalized(octaves->toPlain(n)), n, 1e-6) << n;
}

TEST(TaperParameter, ClampsWhereTheCurvesSaySo)
{
    // NaN compares false with everything, so the end it lands on depends on how a clamp is
    // written. These tests fix it at the lower end in both directions.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Curve curve : {Curve::kLog, Curve::kAntiLog}) {
        IPtr<TaperParameter> parameter = makeTaper(curve, 20, 20000);
        EXPECT_EQ(parameter->toPlain(-0.5), 20.0) << nameOf(curve);
        EXPECT_EQ(parameter->toPlain(1.5), 20000.0) << nameOf(curve);
        EXPECT_EQ(parameter->toPlain(nan), 20.0) << nameOf(curve);
        EXPECT_EQ(parameter->toNormalized(1.0), 0.0) << nameOf(curve);
        EXPECT_EQ(parameter->toNormalized(1e9), 1.0) << nameOf(curve);
        EXPECT_EQ(parameter->toNormalized(nan), 0.0) << nameOf(curve);
    }
    IPtr<TaperParameter> octaves = makeTaper(Curve::kVoltOctave, 20, 20480);
    EXPECT_EQ(octaves->toNormalized(1e9), 1.0);
    EXPECT_EQ(octaves->toNormalized(-5.0), 0.0);
    EXPECT_EQ(octaves->toNormalized(nan), 0.0);
    // The octave curve's plain side does not clamp.
    EXPECT_NEAR(octaves->toPlain(1.1), 20.0 * std::pow(2.0, 11.0), 2.0);
}

TEST(TaperParameter, PlacesTheDefaultWithItsOwnCurve)
{
    struct Case {
        Curve curve;
        double lo, hi, defaultPlain;
    };
    for (const Case& c : {Case{Curve::kLog, 0, 1, 0.8753766}, Case{Curve::kAntiLog, 0, 1, 0.5},
                          Case{Curve::kVoltOctave, 20, 20480, 640}}) {
        IPtr<TaperParameter> parameter = makeTaper(c.curve, c.lo, c.hi, c.defaultPlain);
        // Taken from the parameter itself, so the test stays independent of the exact curve
        // values. The default that the host reads and the starting value must both equal it, bit
        // for bit.
        const double expected = parameter->toNormalized(c.defaultPlain);
        EXPECT_EQ(parameter->getInfo().defaultNormalizedValue, expected) << nameOf(c.curve);
        EXPECT_EQ(parameter->getNormalized(), expected) << nameOf(c.curve);
        // Not where a linear range would put it.
        EXPECT_GT(std::abs(expected - (c.defaultPlain - c.lo) / (c.hi - c.lo)), 0.05) << nameOf(c.curve);
    }
}

TEST(TaperParameter, KeepsItsConstructionArguments)
{
    auto* parameter = new LogParameter(STR16("Cutoff"), 42, STR16("Hz"), 20, 20000, 1000, 0,
                                       ParameterInfo::kCanAutomate | ParameterInfo::kIsReadOnly, 7);
    // From here the IPtr holds the object; the raw pointer and the info reference stay valid as
    // long as owner does.
    IPtr<LogParameter> owner = owned(parameter);
    const ParameterInfo& info = parameter->getInfo();
    EXPECT_EQ(toUtf8(info.title), "Cutoff");
    EXPECT_EQ(toUtf8(info.units), "Hz");
    EXPECT_EQ(info.id, 42u);
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsReadOnly);
    EXPECT_EQ(info.unitId, 7);
    EXPECT_EQ(parameter->getMin(), 20.0);
    EXPECT_EQ(parameter->getMax(), 20000.0);
    // Moving the ends after construction must take effect in toPlain at once, with no curve data
    // left over from 20..20000.
    parameter->setMin(100.0);
    parameter->setMax(1000.0);
    EXPECT_EQ(parameter->toPlain(0.0), 100.0);
    EXPECT_EQ(parameter->toPlain(1.0), 1000.0);

    // Null title and units are accepted and read back as empty strings.
    IPtr<LogParameter> untitled = owned(new LogParameter(nullptr, 1, nullptr, 0, 1, 0));
    EXPECT_EQ(toUtf8(untitled->getInfo().title), "");
    EXPECT_EQ(toUtf8(untitled->getInfo().units), "");
}

TEST(TaperParameter, ShowsAndReadsPlainValues)
{
    IPtr<TaperParameter> parameter = makeTaper(Curve::kLog, 20, 20000);
    parameter->setPrecision(2);
    // The value is 17510.0245 before rounding to two decimals. The unit is not part of the text.
    EXPECT_EQ(textOf(*parameter, 0.5), "17510.02");
    parameter->setPrecision(0);
    EXPECT_EQ(textOf(*parameter, 1.0), "20000");
    // Whatever the precision, the text stays inside the host's field.
    parameter->setPrecision(1000);
    // A String128 has 128 characters including the terminator, which leaves 127 for text.
    EXPECT_LE(textOf(*parameter, 1.0).size(), 127u);

    IPtr<TaperParameter> octaves = makeTaper(Curve::kVoltOctave, 20, 20480);
    struct Entry {
        std::string text;
        bool accepted;
        double normalized;
    };
    // Leading blanks and a trailing unit are accepted, and a number above the range is clamped to
    // 1.0. "nan" is refused although common number parsers read it. The last literal is split in
    // two because a hex escape would otherwise swallow the digits 640.
    for (const Entry& entry : {Entry{"640", true, 0.5}, Entry{"  640 Hz", true, 0.5}, Entry{"1e9", true, 1.0},
                               Entry{"abc", false, 0}, Entry{"", false, 0}, Entry{"nan", false, 0},
                               Entry{"\xC2\xB5" "640", false, 0}}) {
        std::u16string text = toUtf16(entry.text);
        // -1.0 lies outside the normalized range, so it shows whether a refused text left the
        // caller's value untouched.
        ParamValue value = -1.0;
        EXPECT_EQ(octaves->fromString(reinterpret_cast<const TChar*>(text.c_str()), value), entry.accepted)
            << entry.text;
        if (entry.accepted)
            EXPECT_NEAR(value, entry.normalized, 1e-7) << entry.text;
        else
            EXPECT_EQ(value, -1.0) << entry.text;
    }
    ParamValue value = -1.0;
    EXPECT_FALSE(octaves->fromString(nullptr, value));
}

TEST(VoltOctaveParameter, RangesWithoutAnOctaveCurveMapLinearly)
{
    struct Case {
        double lo, hi;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No doubling leads from one end of these ranges to the other: they start at zero, cross it,
    // lie wholly below it, or have no width. For 50..50 the ratio is 1 and its logarithm 0, which
    // an octave inverse would have to divide by.
    for (const Case& c : {Case{0, 100}, Case{-10, 10}, Case{-100, -10}, Case{50, 50}, Case{0, 0}, Case{10, -10}}) {
        // Using the low end as default makes the zero-width ranges compute 0 / 0 unless they are
        // handled apart, hence the check for a finite default.
        IPtr<VoltOctaveParameter> parameter = owned(new VoltOctaveParameter(STR16("V"), 1, nullptr, c.lo, c.hi, c.lo));
        EXPECT_FALSE(parameter->hasOctaveCurve()) << c.lo << ".." << c.hi;
        EXPECT_TRUE(std::isfinite(parameter->getInfo().defaultNormalizedValue)) << c.lo << ".." << c.hi;
        for (double n : {0.0, 0.25, 1.0}) {
            const double plain = parameter->toPlain(n);
            // For 10..-10 at 0.25 this is 10 - 20 * 0.25 = 5, and back again (5 - 10) / -20 =
            // 0.25.
            EXPECT_DOUBLE_EQ(plain, c.lo + (c.hi - c.lo) * n) << c.lo << ".." << c.hi << " at " << n;
            const double back = parameter->toNormalized(plain);
            EXPECT_TRUE(std::isfinite(back)) << c.lo << ".." << c.hi << " at " << n;
            // With no width, every normalized value maps to the same plain one, so the way back
            // has nothing to recover and settles on 0.
            if (c.lo != c.hi)
                EXPECT_NEAR(back, n, 1e-12) << c.lo << ".." << c.hi << " at " << n;
            else
                EXPECT_EQ(back, 0.0) << c.lo << ".." << c.hi;
        }
        EXPECT_TRUE(std::isfinite(parameter->toNormalized(nan)));
        EXPECT_TRUE(std::isfinite(parameter->toNormalized(1e300)));
    }
    // A falling range of positive values still has its curve.
    IPtr<VoltOctaveParameter> falling = owned(new VoltOctaveParameter(STR16("V"), 1, nullptr, 20480, 20, 640));
    // The curve runs ten octaves down from 20480; 640 is 20480 / 32, five octaves down, hence 0.5.
    EXPECT_TRUE(falling->hasOctaveCurve());
    EXPECT_NEAR(falling->toNormalized(640), 0.5, 1e-7);
}

TEST(LinearParameter, ReadsTypedValuesInsideARangeThatRunsEitherWay)
{
    IPtr<LinearParameter> falling = owned(new LinearParameter(STR16("Falling"), 3, STR16("m"), 4.0, -4.0, 0.0));
    falling->setPrecision(2);
    struct Entry {
        const char* text;
        double normalized;
    };
    // The normalized value is (4 - plain) / 8, so 2 gives 0.25. The minimum is the larger number
    // here, so a clamp that took min as the lower bound would send -9 and 9 to the wrong ends.
    for (const Entry& entry : {Entry{"4", 0.0}, Entry{"0", 0.5}, Entry{"-4", 1.0}, Entry{"-9", 1.0}, Entry{"9", 0.0},
                               Entry{"2", 0.25}}) {
        std::u16string text = toUtf16(entry.text);
        ParamValue value = -1.0;
        ASSERT_TRUE(falling->fromString(reinterpret_cast<const TChar*>(text.c_str()), value)) << entry.text;
        EXPECT_DOUBLE_EQ(value, entry.normalized) << entry.text;
    }
    EXPECT_EQ(textOf(*falling, 0.25), "2.00");
    falling->setPrecision(1000);
    EXPECT_LE(textOf(*falling, 0.25).size(), 127u);
}

TEST(PeakParameter, IsAReadOnlyMeterReading)
{
    IPtr<PeakParameter> meter = owned(new PeakParameter(ParameterInfo::kIsReadOnly, 9, STR16("Level")));
    const ParameterInfo& info = meter->getInfo();
    EXPECT_EQ(info.flags, ParameterInfo::kIsReadOnly);
    EXPECT_EQ(info.id, 9u);
    EXPECT_EQ(toUtf8(info.title), "Level");
    EXPECT_EQ(info.stepCount, 0);
    // The default told to the host and the starting value differ for this class: 0.5 here, 1.0
    // from getNormalized.
    EXPECT_EQ(info.defaultNormalizedValue, 0.5);
    EXPECT_EQ(info.unitId, kRootUnitId);
    EXPECT_EQ(meter->getNormalized(), 1.0);
    EXPECT_EQ(meter->toPlain(0.3), 0.3);
    EXPECT_EQ(meter->toNormalized(0.3), 0.3);

    struct Case {
        double value;
        const char* text;
    };
    // The bound belongs to the infinity side: 0.0001 shows minus infinity, while 0.00011 is still
    // a number that three decimals round to 0.000. Negative values and NaN join the infinity side.
    // The escape is the UTF-8 form of the infinity sign.
    for (const Case& c : {Case{0.5, "0.500"}, Case{1.0, "1.000"}, Case{0.00011, "0.000"}, Case{0.0001, "-\xE2\x88\x9E"},
                          Case{0.0, "-\xE2\x88\x9E"}, Case{-1.0, "-\xE2\x88\x9E"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "-\xE2\x88\x9E"}})
        EXPECT_EQ(textOf(*meter, c.value), c.text) << c.value;

    // A meter refuses typed text and must leave the caller's value as it was.
    ParamValue value = 0.25;
    EXPECT_FALSE(meter->fromString(STR16("0.5"), value));
    EXPECT_EQ(value, 0.25);
}
