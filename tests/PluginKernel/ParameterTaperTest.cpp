// Tests of the taper curves between normalised and plain parameter values, in both directions.
// The expected values were computed independently in double precision from the curve
// definitions, so a changed constant or a reordered expression shows up here.
#include "ParameterTaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kUnknownTaper = 4;

struct TaperCase {
    uint32_t curve;
    double minValue;
    double maxValue;
    double input;
    double expected;
};

std::string describe(const TaperCase& c)
{
    return "taper " + std::to_string(c.curve) + " range [" + std::to_string(c.minValue) + ", " +
           std::to_string(c.maxValue) + "] input " + std::to_string(c.input);
}

}  // namespace

TEST(ParameterTaper, ConstantsAreTheirDefinitions)
{
    using namespace TaperCurve;
    EXPECT_DOUBLE_EQ(kLogOffset, std::pow(10.0, -2.4));
    EXPECT_DOUBLE_EQ(kLogSlope, 5.0 / 12.0);
    EXPECT_DOUBLE_EQ(kLogScale, 1.0 / (1.0 + 5.0 / 12.0 * std::log10(1.0 + kLogOffset)));
    EXPECT_DOUBLE_EQ(kAntiLogSlope, kLogSlope * kLogScale);
    EXPECT_DOUBLE_EQ(kInverseScale, 1.0 / (1.0 - kLogOffset));
    EXPECT_EQ(kAntiLogOffset, 0.0007189687619970018);
    // The anti-log offset is a fixed number of its own, not the complement of the log scale.
    EXPECT_NE(kAntiLogOffset, 1.0 - kLogScale);
}

TEST(ParameterTaper, NormalizedToPlain)
{
    const TaperCase cases[] = {
        // Linear extrapolates beyond the ends and follows a falling range.
        {taperLinear, 4.0, -4.0, 0.5, 0.0},
        {taperLinear, 4.0, -4.0, 0.0, 4.0},
        {taperLinear, 4.0, -4.0, 1.0, -4.0},
        {taperLinear, 0.0, 10.0, 1.5, 15.0},
        {taperLinear, 0.0, 10.0, -0.5, -5.0},
        // Log: clamped to the ends at and beyond 0 and 1.
        {taperLog, 0.0, 1.0, 0.0, 0.0},
        {taperLog, 0.0, 1.0, -0.5, 0.0},
        {taperLog, 0.0, 1.0, 1.0, 1.0},
        {taperLog, 0.0, 1.0, 1.5, 1.0},
        {taperLog, -10.0, 10.0, 1.5, 10.0},
        {taperLog, -10.0, 10.0, 0.0, -10.0},
        {taperLog, 0.0, 1.0, 0.001, 0.040522029971567425},
        {taperLog, 0.0, 1.0, 0.1, 0.5899734480535805},
        {taperLog, 0.0, 1.0, 0.5, 0.875376558980341},
        {taperLog, 0.0, 1.0, 0.9, 0.9810277287740977},
        {taperLog, -10.0, 10.0, 0.5, 7.5075311796068185},
        // Anti-log: clamped at the ends, and capped at 1 just below n = 1, where the curve
        // itself would overshoot.
        {taperAntiLog, 0.0, 1.0, 0.0, 0.0},
        {taperAntiLog, 0.0, 1.0, -2.0, 0.0},
        {taperAntiLog, 0.0, 1.0, 1.0, 1.0},
        {taperAntiLog, 0.0, 1.0, 1.5, 1.0},
        {taperAntiLog, 0.0, 1.0, 0.001, 0.00018071530073710971},
        {taperAntiLog, 0.0, 1.0, 0.1, 0.018972787770603475},
        {taperAntiLog, 0.0, 1.0, 0.5, 0.12462395756436019},
        {taperAntiLog, 0.0, 1.0, 0.9, 0.4100270684911207},
        {taperAntiLog, 0.0, 10.0, 1.0 - 1e-9, 10.0},
        // Volt/octave: exactly the minimum at 0, geometric in between.
        {taperVoltOctave, 20.0, 20000.0, 0.0, 20.0},
        {taperVoltOctave, 20.0, 20000.0, 0.5, 632.4555320336758},
        {taperVoltOctave, 20.0, 20000.0, 0.25, 112.46826503806983},
        {taperVoltOctave, 20.0, 20000.0, 1.0, 20000.0},
        // Unknown taper codes map everything to 0.
        {kUnknownTaper, 5.0, 10.0, 0.5, 0.0},
        {0xFFFFFFFFu, 5.0, 10.0, 1.0, 0.0},
    };
    for (const TaperCase& c : cases) {
        const double plain = TaperCurve::normalizedToPlain(c.curve, c.minValue, c.maxValue, c.input);
        EXPECT_NEAR(plain, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << describe(c);
    }
}

TEST(ParameterTaper, ClampedEndsAreExact)
{
    // The clamped branches must give the range ends bit for bit, not through the curve.
    EXPECT_EQ(TaperCurve::normalizedToPlain(taperLog, 0.25, 0.75, 1.0), 0.75);
    EXPECT_EQ(TaperCurve::normalizedToPlain(taperAntiLog, 0.25, 0.75, 1.0), 0.75);
    EXPECT_EQ(TaperCurve::normalizedToPlain(taperAntiLog, 0.0, 10.0, 1.0 - 1e-9), 10.0);
    EXPECT_EQ(TaperCurve::normalizedToPlain(taperVoltOctave, 20.0, 20000.0, 0.0), 20.0);
}

TEST(ParameterTaper, LogarithmicCurvesTakeANaNAsTheStart)
{
    // As the host-side parameters do: a value that is not a number never becomes one.
    const double nan = std::nan("");
    for (const uint32_t curve : {taperLog, taperAntiLog}) {
        EXPECT_EQ(TaperCurve::normalizedToPlain(curve, 20.0, 20000.0, nan), 20.0) << "taper " << curve;
        EXPECT_EQ(TaperCurve::plainToNormalized(curve, 20.0, 20000.0, nan), 0.0) << "taper " << curve;
    }
}

TEST(ParameterTaper, SinglePrecisionFormRoundsInputAndResult)
{
    // The float form sees the value as a float: just below 1 is 1 there, an end of the range.
    const double belowOne = 1.0 - 1e-9;
    EXPECT_EQ(TaperCurve::logPosition<float>(belowOne), 1.0);
    EXPECT_LT(TaperCurve::logPosition<double>(belowOne), 1.0);
    // Its results are floats; the double form's are not, in general.
    const double single = TaperCurve::logPosition<float>(0.5);
    EXPECT_EQ(single, static_cast<float>(single));
    EXPECT_NE(TaperCurve::logPosition<double>(0.5), single);
    EXPECT_NEAR(TaperCurve::logPosition<double>(0.5), single, 1e-7);
}

TEST(ParameterTaper, PlainToNormalized)
{
    const TaperCase cases[] = {
        {taperLinear, 4.0, -4.0, 0.0, 0.5},
        {taperLinear, 0.0, 10.0, 15.0, 1.5},
        {taperLinear, 0.0, 10.0, -5.0, -0.5},
        // Log: u at or beyond the ends clamps.
        {taperLog, 0.0, 1.0, 0.0, 0.0},
        {taperLog, 0.0, 1.0, -1.0, 0.0},
        {taperLog, 0.0, 1.0, 1.0, 1.0},
        {taperLog, 0.0, 1.0, 2.0, 1.0},
        {taperLog, 0.0, 1.0, 0.001, 2.214929417359666e-05},
        {taperLog, 0.0, 1.0, 0.5, 0.059350943102767596},
        {taperLog, 0.0, 1.0, 0.9, 0.5737429775658589},
        {taperLog, 0.0, 10.0, 5.0, 0.059350943102767596},
        // Anti-log.
        {taperAntiLog, 0.0, 1.0, 0.0, 0.0},
        {taperAntiLog, 0.0, 1.0, -1.0, 0.0},
        {taperAntiLog, 0.0, 1.0, 1.0, 1.0},
        {taperAntiLog, 0.0, 1.0, 2.0, 1.0},
        {taperAntiLog, 0.0, 1.0, 0.001, 0.005532990075444269},
        {taperAntiLog, 0.0, 1.0, 0.5, 0.9406490568972323},
        {taperAntiLog, 0.0, 1.0, 0.9, 0.9970510219030837},
        // Volt/octave: the value itself when the minimum is 0.
        {taperVoltOctave, 20.0, 20000.0, 632.4555320336759, 0.5},
        {taperVoltOctave, 20.0, 20000.0, 20.0, 0.0},
        {taperVoltOctave, 20.0, 20000.0, 20000.0, 1.0},
        {taperVoltOctave, 0.0, 20000.0, 0.3, 0.3},
        {taperVoltOctave, 0.0, 20000.0, 500.0, 500.0},
        {kUnknownTaper, 0.0, 1.0, 0.5, 0.0},
        {0xFFFFFFFFu, 0.0, 1.0, 1.0, 0.0},
    };
    for (const TaperCase& c : cases) {
        const double normalized = TaperCurve::plainToNormalized(c.curve, c.minValue, c.maxValue, c.input);
        EXPECT_NEAR(normalized, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << describe(c);
    }
}
