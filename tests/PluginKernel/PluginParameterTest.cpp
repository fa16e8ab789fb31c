// Tests of PluginParameter: the constructor forms and the copy the GUI works on, the display
// text rule, string lists, value writes with and without smoothing, bound variables, the
// low-pass smoother and auxiliary attributes. Single-threaded; the atomics are read directly.
#include "PluginParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

// Single precision to match controlValue, so the tests store exactly these bit patterns without a
// conversion in between.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The smoother coefficient of 20 ms at 44100 Hz (T = 882 samples).
constexpr double kCoefficient20msAt44k1 = 0.9929015212007221;

// Returned as a prvalue: the copy constructor deliberately drops fields, so no copy may happen.
PluginParameter makeContinuous(double minimum, double maximum, double defaultValue, taper curve = taperLinear)
{
    // Returning the unnamed object builds it straight in the caller's variable. A named local
    // returned here could go through the copy constructor, which, among other things, resets
    // smoothingTarget to 0 instead of the default value.
    return PluginParameter(2, "X", "m", ctDouble, minimum, maximum, defaultValue, curve, 2);
}

// Text for failure messages only. The quotes make empty entries and leading spaces visible: the
// entries "a" and " b" print as {"a" " b" }.
std::string joined(const std::vector<std::string>& entries)
{
    std::string text = "{";
    for (const std::string& entry : entries)
        text += "\"" + entry + "\" ";
    return text + "}";
}

}  // namespace

// --- construction ---

TEST(PluginParameter, DefaultConstructorSetsEveryDefault)
{
    const PluginParameter p;
    EXPECT_EQ(p.controlID, -1);
    // These two texts are placeholders. A constructor form that takes no units leaves "Units" in
    // place, as the control-only form does.
    EXPECT_EQ(p.controlName, "ControlName");
    EXPECT_EQ(p.controlUnits, "Units");
    EXPECT_EQ(p.controlType, ctDouble);
    EXPECT_EQ(p.minValue, 0.0);
    EXPECT_EQ(p.maxValue, 1.0);
    EXPECT_EQ(p.defaultValue, 0.0);
    EXPECT_EQ(p.controlValue.load(), 0.0f);
    EXPECT_EQ(p.smoothingTarget.load(), 0.0f);
    EXPECT_EQ(p.controlTaper, taperLinear);
    EXPECT_EQ(p.displayDecimals, 2u);
    EXPECT_TRUE(p.stringList.empty());
    EXPECT_TRUE(p.commaSeparatedStringList.empty());
    EXPECT_TRUE(p.appendUnits);
    EXPECT_FALSE(p.isMeter);
    EXPECT_EQ(p.meterAttackMs, 10.0);
    EXPECT_EQ(p.meterReleaseMs, 500.0);
    EXPECT_EQ(p.detectorMode, 2u);
    EXPECT_FALSE(p.logMeter);
    EXPECT_FALSE(p.isGainReductionMeter);
    EXPECT_FALSE(p.smoothingEnabled);
    // smoothingTimeMs is the time asked for, while smootherTimeMs is the one the coefficient was
    // last computed with. They start equal and can differ until the next prepareSmoother.
    EXPECT_EQ(p.smoothingTimeMs, 100.0);
    // An unprepared smoother has neither coefficient nor gain; prepareSmoother computes both.
    EXPECT_EQ(p.smootherCoefficient, 0.0);
    EXPECT_EQ(p.smootherGain, 0.0);
    EXPECT_EQ(p.smoothedValue, 0.0);
    EXPECT_EQ(p.lastSmoothedValue, 0.0);
    EXPECT_EQ(p.smootherSampleRate, 44100.0);
    EXPECT_EQ(p.smootherTimeMs, 100.0);
    EXPECT_EQ(p.parameterUpdateQueue, nullptr);
    EXPECT_TRUE(p.sampleAccurateEnabled);
    EXPECT_FALSE(p.hasBoundVariable());
    EXPECT_TRUE(p.auxAttributes.empty());
}

TEST(PluginParameter, FullFormSetsItsNineFieldsAndRoundsTheDefaultIntoTheValues)
{
    // The default of 0.1 has no exact binary form, so its float and double versions differ: 0.1f
    // widens to about 0.1000000015. That lets the checks tell a field kept in double from one
    // rounded to float.
    const PluginParameter p(7, "Gain", "dB", ctFloat, -60.0, 12.0, 0.1, taperAntiLog, 3);
    EXPECT_EQ(p.controlID, 7);
    EXPECT_EQ(p.controlName, "Gain");
    EXPECT_EQ(p.controlUnits, "dB");
    EXPECT_EQ(p.controlType, ctFloat);
    EXPECT_EQ(p.minValue, -60.0);
    EXPECT_EQ(p.maxValue, 12.0);
    EXPECT_EQ(p.defaultValue, 0.1);  // the default itself stays a double
    EXPECT_EQ(p.controlValue.load(), 0.1f);
    EXPECT_EQ(p.smoothingTarget.load(), 0.1f);
    EXPECT_EQ(p.controlTaper, taperAntiLog);
    EXPECT_EQ(p.displayDecimals, 3u);
    EXPECT_FALSE(p.isMeter);
    EXPECT_TRUE(p.appendUnits);
}

TEST(PluginParameter, MeterFormTreatsEveryNonZeroCalibrationAsLogarithmic)
{
    // The value 7 is neither of the two named calibrations. A test for equality with meterCalLog
    // would call it linear, so this row pins the rule that only zero is linear.
    const struct {
        meterCal calibration;
        bool logMeter;
    } cases[] = {{meterCalLinear, false}, {meterCalLog, true}, {static_cast<meterCal>(7), true}};
    for (const auto& c : cases) {
        const PluginParameter p(40, "Level", 5.0, 250.0, 1, c.calibration);
        SCOPED_TRACE(testing::Message() << "calibration " << c.calibration);
        EXPECT_EQ(p.controlID, 40);
        EXPECT_EQ(p.controlName, "Level");
        EXPECT_EQ(p.controlType, ctMeter);
        EXPECT_TRUE(p.isMeter);
        EXPECT_EQ(p.logMeter, c.logMeter);
        EXPECT_EQ(p.meterAttackMs, 5.0);
        EXPECT_EQ(p.meterReleaseMs, 250.0);
        EXPECT_EQ(p.detectorMode, 1u);
        // This form takes no range or default, so a meter runs from 0 to 1 and starts at 0.
        EXPECT_EQ(p.minValue, 0.0);
        EXPECT_EQ(p.maxValue, 1.0);
        EXPECT_EQ(p.defaultValue, 0.0);
        EXPECT_EQ(p.controlValue.load(), 0.0f);
    }
}

TEST(PluginParameter, ControlOnlyFormHasTheUnitRange)
{
    const PluginParameter p(3, "Mode", ctInt);
    EXPECT_EQ(p.controlID, 3);
    EXPECT_EQ(p.controlName, "Mode");
    EXPECT_EQ(p.controlType, ctInt);
    EXPECT_EQ(p.minValue, 0.0);
    EXPECT_EQ(p.maxValue, 1.0);
    EXPECT_EQ(p.defaultValue, 0.0);
    EXPECT_EQ(p.controlValue.load(), 0.0f);
    EXPECT_EQ(p.controlUnits, "Units");
    EXPECT_FALSE(p.isMeter);
}

TEST(PluginParameter, CopyTakesIdentityRangeAndDisplayButNoBindingQueueOrAttributes)
{
    // Each field checked below gets a value other than the default constructor's. Without that, a
    // field that was copied could not be told from one that was reset.
    PluginParameter source(11, "Shape", "deg", ctFloat, -5.0, 5.0, 1.5, taperLog, 4);
    source.stringList = {"one", "two"};
    // Joins the entries just assigned into the text "one,two" that the copy is expected to carry.
    source.setCommaSeparatedStringList();
    source.controlValue.store(2.25f);
    source.smoothingTarget.store(3.5f);
    source.appendUnits = false;
    source.isMeter = true;
    source.meterAttackMs = 1.0;
    source.meterReleaseMs = 2.0;
    source.detectorMode = 0;
    source.logMeter = true;
    source.isGainReductionMeter = true;
    source.smoothingEnabled = true;
    // Has to be set before prepareSmoother, which reads it to compute the coefficient. The
    // preparation then leaves rate, time, coefficient and state all different from their defaults.
    source.smoothingTimeMs = 20.0;
    source.prepareSmoother(48000.0);
    source.sampleAccurateEnabled = false;
    double bound = 0.0;
    // Binding also writes the current value, 2.25, into the variable. The copy must not inherit
    // the pointer, or two parameters would write to the same variable.
    source.bindVariable(&bound);
    // A queue that never has a value to give. Only its address matters here: a non-null pointer in
    // the source shows that the copy starts with none.
    struct NoQueue : IParameterUpdateQueue {
        uint32_t getParameterIndex() override { return 0; }
        bool getValueAtOffset(long int, double, double&) override { return false; }
        bool getNextValue(double&) override { return false; }
    } queue;
    source.setParameterUpdateQueue(&queue);
    source.setAuxAttribute(1, AuxParameterAttribute(1));

    const PluginParameter copy(source);

    EXPECT_EQ(copy.controlID, 11);
    EXPECT_EQ(copy.controlName, "Shape");
    EXPECT_EQ(copy.controlUnits, "deg");
    EXPECT_EQ(copy.commaSeparatedStringList, "one,two");
    EXPECT_EQ(copy.controlType, ctFloat);
    EXPECT_EQ(copy.minValue, -5.0);
    EXPECT_EQ(copy.maxValue, 5.0);
    EXPECT_EQ(copy.defaultValue, 1.5);
    EXPECT_EQ(copy.controlValue.load(), 2.25f);
    EXPECT_EQ(copy.controlTaper, taperLog);
    EXPECT_EQ(copy.displayDecimals, 4u);
    EXPECT_EQ(copy.stringList, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(copy.smoothingEnabled);
    EXPECT_EQ(copy.smoothingTimeMs, 20.0);
    EXPECT_EQ(copy.meterAttackMs, 1.0);
    EXPECT_EQ(copy.meterReleaseMs, 2.0);
    EXPECT_EQ(copy.detectorMode, 0u);
    EXPECT_TRUE(copy.logMeter);
    EXPECT_TRUE(copy.isMeter);

    // Everything else is the default constructor's.
    EXPECT_EQ(copy.smoothingTarget.load(), 0.0f);
    EXPECT_TRUE(copy.appendUnits);
    EXPECT_FALSE(copy.isGainReductionMeter);
    // The copy takes smoothingEnabled and smoothingTimeMs but none of the prepared smoother state,
    // so it needs a prepareSmoother call of its own before it can glide.
    EXPECT_EQ(copy.smootherCoefficient, 0.0);
    EXPECT_EQ(copy.smootherGain, 0.0);
    EXPECT_EQ(copy.smoothedValue, 0.0);
    EXPECT_EQ(copy.lastSmoothedValue, 0.0);
    EXPECT_EQ(copy.smootherSampleRate, 44100.0);
    EXPECT_EQ(copy.smootherTimeMs, 100.0);
    EXPECT_EQ(copy.getParameterUpdateQueue(), nullptr);
    EXPECT_TRUE(copy.sampleAccurateEnabled);
    EXPECT_FALSE(copy.hasBoundVariable());
    EXPECT_TRUE(copy.auxAttributes.empty());
}

// --- display text ---

// The host shows the same text (the adapter prints with the same function): one rounding rule,
// half away from zero, on the value's single-precision digits.
TEST(PluginParameter, DisplayTextRoundsHalfAwayFromZero)
{
    // The ctInt rows ask for 2 decimals and get none, since an integer is rounded to a whole
    // number whatever displayDecimals says. Infinities come out without units even when
    // appendUnits is set.
    const struct {
        controlVariableType type;
        float value;
        uint32_t decimals;
        const char* units;
        bool appendUnits;
        const char* expected;
    } cases[] = {
        {ctDouble, 3.14159f, 2, "m", true, "3.14 m"},
        {ctDouble, 2.999f, 2, "m", true, "3.00 m"},
        {ctDouble, 1.016f, 2, "m", true, "1.02 m"},
        {ctDouble, 1.015f, 2, "m", true, "1.02 m"},   // held as 1.01499998...: the half as typed
        {ctDouble, 1.0149f, 2, "m", true, "1.01 m"},
        {ctDouble, -0.595f, 2, "m", true, "-0.60 m"},  // away from zero on both sides
        {ctDouble, -0.004f, 2, "m", true, "0.00 m"},  // rounds to zero: no minus sign
        {ctDouble, -0.005f, 2, "m", true, "-0.01 m"},
        {ctDouble, -0.02f, 2, "m", true, "-0.02 m"},
        {ctDouble, 0.0005f, 3, "m", true, "0.001 m"},
        {ctDouble, 0.0004999f, 3, "m", true, "0.000 m"},
        {ctDouble, 0.002f, 3, "m", true, "0.002 m"},
        {ctDouble, 9.995f, 2, "m", true, "10.00 m"},  // the carry runs into the integer part
        {ctFloat, 123456.789f, 2, "Hz", true, "123456.80 Hz"},  // 7 significant digits are all a float holds
        {ctFloat, 1.5f, 8, "s", true, "1.50000000 s"},  // past the value's digits: zeros
        {ctFloat, 1.5f, 0, "s", true, "2 s"},           // no decimals: no point
        {ctFloat, 3e9f, 1, "Hz", true, "3000000000.0 Hz"},
        {ctInt, 7.6f, 2, "dB", true, "8 dB"},
        {ctInt, 7.4f, 2, "dB", true, "7 dB"},
        {ctInt, 7.9999999f, 2, "dB", true, "8 dB"},
        {ctInt, -7.6f, 2, "dB", true, "-8 dB"},
        {ctInt, -0.4f, 2, "dB", true, "0 dB"},
        {ctMeter, 0.25f, 2, "", true, "0.25 "},  // the space comes even without units
        {ctDisplayOnly, 12.345f, 1, "Hz", false, "12.3"},
        {ctDouble, kInf, 2, "m", true, "inf"},
        {ctDouble, -kInf, 2, "m", true, "-inf"},
        {ctInt, kInf, 2, "dB", true, "inf"},
    };
    for (const auto& c : cases) {
        // The constructor's default of 0 is replaced by a direct store into controlValue. The
        // value 3e9 and the infinities lie outside this range of plus or minus 1e9, and the text
        // shows them as they are, not clamped.
        PluginParameter p(1, "P", c.units, c.type, -1e9, 1e9, 0.0, taperLinear, c.decimals);
        p.appendUnits = c.appendUnits;
        p.controlValue.store(c.value);
        EXPECT_EQ(p.getControlValueAsString(), c.expected)
            << "type " << c.type << " value " << c.value << " decimals " << c.decimals;
    }
}

TEST(PluginParameter, StringListDisplayShowsTheEntryAtTheTruncatedIndexWithoutUnits)
{
    // The index is the value cut towards zero: 2.7 gives 2, "medium", and -0.5 gives 0, "tiny".
    // From -1 down, from 6 up and for NaN there is no entry, and the text is empty.
    PluginParameter p(6, "Size", "tiny,small,medium,normal,large,giant", "normal");
    // Units are set although a list never shows them, so that units added by mistake would appear
    // in the compared text.
    p.controlUnits = "units";
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {0.0f, "tiny"}, {2.7f, "medium"}, {5.0f, "giant"}, {-0.5f, "tiny"},
        {6.0f, ""},     {1e9f, ""},       {-1.0f, ""},     {kNaN, ""},
    };
    for (const auto& c : cases) {
        p.controlValue.store(c.value);
        EXPECT_EQ(p.getControlValueAsString(), c.expected) << "value " << c.value;
    }
    EXPECT_EQ(p.getStringByIndex(3), "normal");
    EXPECT_EQ(p.getStringByIndex(6), "");
    // The largest unsigned index is what -1 becomes when converted to uint32_t. It has to give an
    // empty text as well, not wrap round to an entry.
    EXPECT_EQ(p.getStringByIndex(0xFFFFFFFFu), "");
}

// --- string lists ---

TEST(PluginParameter, ListTextSplitsAtEveryCommaKeepingSpacesAndEmptyEntries)
{
    // The number of entries is the number of commas plus one, so even an empty text gives one
    // entry, the empty string. Nothing is trimmed or dropped, because an entry's position is its
    // value.
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
        {"a, b", {"a", " b"}},
        {",,", {"", "", ""}},
        {"only", {"only"}},
    };
    for (const auto& c : cases) {
        const PluginParameter p(4, "List", c.text, "");
        EXPECT_EQ(p.stringList, c.entries) << "text \"" << c.text << "\" gave " << joined(p.stringList);
        EXPECT_EQ(p.commaSeparatedStringList, c.text);
        EXPECT_EQ(p.controlType, ctStringList);
        EXPECT_EQ(p.minValue, 0.0);
        // The range ends at the last index: "a,b," has three entries and a maximum of 2, and a
        // single entry gives 0. The list is never empty here, so the maximum cannot fall below 0.
        EXPECT_EQ(p.maxValue, static_cast<double>(c.entries.size()) - 1.0) << c.text;
    }
}

TEST(PluginParameter, StringListDefaultIsTheFirstExactlyEqualEntry)
{
    // A default that matches no entry selects index 0. The comparison trims nothing, so "normal "
    // with a trailing space is not found, and when an entry occurs twice the lower index wins.
    const struct {
        const char* text;
        const char* defaultString;
        double index;
        const char* shown;
    } cases[] = {
        {"tiny,small,medium,normal,large,giant", "normal", 3.0, "normal"},
        {"tiny,small,medium,normal,large,giant", "Normal", 0.0, "tiny"},  // case-sensitive
        {"tiny,small,medium,normal,large,giant", "giant", 5.0, "giant"},
        {"tiny,small,medium,normal,large,giant", "normal ", 0.0, "tiny"},
        {"a,b,a", "a", 0.0, "a"},
        {"a,b,a", "b", 1.0, "b"},
        {"a,,b", "", 1.0, ""},
    };
    for (const auto& c : cases) {
        const PluginParameter fromText(6, "Scale GUI", c.text, c.defaultString);
        // The list form receives the entries that the text form has just split. Both must then
        // agree on the default, and the list form must also rebuild the comma-separated text.
        const PluginParameter fromList(6, "Scale GUI", fromText.stringList, c.defaultString);
        // Pointers avoid copying the parameters. A copy always starts with a smoothingTarget of 0,
        // which would hide what the original holds there.
        for (const PluginParameter* p : {&fromText, &fromList}) {
            SCOPED_TRACE(testing::Message() << "list " << c.text << " default \"" << c.defaultString << "\"");
            EXPECT_EQ(p->defaultValue, c.index);
            EXPECT_EQ(p->controlValue.load(), static_cast<float>(c.index));
            // Unlike the full form, the list forms leave the target at 0 whatever the default
            // index is. List values are written past the smoother straight into controlValue, so
            // only that field carries the selection.
            EXPECT_EQ(p->smoothingTarget.load(), 0.0f);
            EXPECT_EQ(p->getControlValueAsString(), c.shown);
            EXPECT_EQ(p->commaSeparatedStringList, c.text);
        }
    }
    const PluginParameter sizes(6, "Scale GUI", "tiny,small,medium,normal,large,giant", "normal");
    EXPECT_EQ(sizes.maxValue, 5.0);
}

// --- value writes ---

TEST(PluginParameter, WriteValueGoesToTheTargetOnlyForSmoothedContinuousParameters)
{
    // Both conditions must hold for the target to be used: smoothing switched on and a ctDouble or
    // ctFloat type. The other types would pass through meaningless values between two settings if
    // they glided.
    const struct {
        controlVariableType type;
        bool smoothing;
        bool intoTarget;
    } cases[] = {
        {ctDouble, true, true},          {ctFloat, true, true},       {ctDouble, false, false},
        {ctFloat, false, false},         {ctInt, true, false},        {ctStringList, true, false},
        {ctMeter, true, false},          {ctDisplayOnly, true, false},
    };
    for (const auto& c : cases) {
        PluginParameter p(1, "P", "", c.type, 0.0, 1.0, 0.5);
        p.smoothingEnabled = c.smoothing;
        p.writeValue(7.1);  // beyond the range: no clamping
        SCOPED_TRACE(testing::Message() << "type " << c.type << " smoothing " << c.smoothing);
        // The field not written keeps the constructor's 0.5, so each row also shows that
        // writeValue touches only one of the two.
        EXPECT_EQ(p.smoothingTarget.load(), c.intoTarget ? 7.1f : 0.5f);
        EXPECT_EQ(p.controlValue.load(), c.intoTarget ? 0.5f : 7.1f);
        // readValue gives the current value, which for a smoothed parameter is still the old 0.5
        // because no step has run. readTargetValue gives where the parameter is heading, and that
        // is the written value whichever field holds it.
        EXPECT_EQ(p.readValue(), p.controlValue.load());
        EXPECT_EQ(p.readTargetValue(), 7.1f);
    }
}

TEST(PluginParameter, WriteNormalizedReturnsThePlainValueBeforeRounding)
{
    // With the taper applied, 0.5 on the log curve is position 0.8754, so 8.754 in a range of 0 to
    // 10. Without it the same input gives 5. The log curve stops at the range's end for 1.5, while
    // the linear way extrapolates to 15.
    const struct {
        double minValue;
        double maxValue;
        taper curve;
        bool smoothing;
        bool applyTaper;
        bool ignoreSmoothing;
        double normalized;
        double plain;
        bool intoTarget;
    } cases[] = {
        {4.0, -4.0, taperLinear, false, true, false, 0.5, 0.0, false},
        {0.0, 10.0, taperLinear, false, true, false, 0.01, 0.1, false},
        {0.0, 10.0, taperLinear, false, true, false, 1.5, 15.0, false},
        {0.0, 10.0, taperLog, false, true, false, 0.5, 8.75376558980341, false},
        {0.0, 10.0, taperLog, false, true, false, 1.5, 10.0, false},
        {0.0, 10.0, taperLog, false, false, false, 0.5, 5.0, false},  // no taper: linear
        {0.0, 10.0, taperLog, false, false, false, 1.5, 15.0, false},
        {0.0, 10.0, taperLog, true, true, false, 0.5, 8.75376558980341, true},
        {0.0, 10.0, taperLog, true, true, true, 0.5, 8.75376558980341, false},
        {20.0, 20000.0, taperVoltOctave, false, true, false, 0.5, 632.4555320336758, false},
    };
    for (const auto& c : cases) {
        PluginParameter p = makeContinuous(c.minValue, c.maxValue, 1.0, c.curve);
        p.smoothingEnabled = c.smoothing;
        SCOPED_TRACE(testing::Message() << "taper " << c.curve << " n " << c.normalized << " applyTaper "
                                        << c.applyTaper << " smoothing " << c.smoothing << " ignore "
                                        << c.ignoreSmoothing);
        // ignoreSmoothing sends the value straight to controlValue even when smoothing is on,
        // leaving both the target and the smoother state behind.
        const double plain = p.writeNormalized(c.normalized, c.applyTaper, c.ignoreSmoothing);
        // The tolerance scales with the expected value, so the row that expects 0 must match
        // exactly: 4 + 0.5 * -8 is 0 without any rounding.
        EXPECT_NEAR(plain, c.plain, 1e-12 * std::fabs(c.plain));
        const float stored = static_cast<float>(plain);
        // The default of 1 marks the field that was not written; none of the rows produces 1 as
        // its plain value.
        EXPECT_EQ(p.smoothingTarget.load(), c.intoTarget ? stored : 1.0f);
        EXPECT_EQ(p.controlValue.load(), c.intoTarget ? 1.0f : stored);
    }
    PluginParameter exact = makeContinuous(0.0, 10.0, 0.0);
    // Had the result been read back from the stored float, it would be about 0.1000000015. The
    // exact comparison shows that the caller gets the double from before the store.
    EXPECT_EQ(exact.writeNormalized(0.01), 0.1);
    EXPECT_EQ(exact.controlValue.load(), 0.1f);
}

TEST(PluginParameter, NormalizedReadsGoThroughTheTaper)
{
    PluginParameter p = makeContinuous(0.0, 10.0, 5.0, taperLog);
    // The plain value 5 is halfway through the range, and the inverse log curve maps position 0.5
    // to about 0.0594.
    EXPECT_NEAR(p.defaultNormalized(), 0.059350943102767596, 1e-12);
    EXPECT_NEAR(p.readNormalized(), 0.059350943102767596, 1e-7);  // the value is a float
    p.controlValue.store(10.0f);
    EXPECT_EQ(p.readNormalized(), 1.0);
    EXPECT_NEAR(p.defaultNormalized(), 0.059350943102767596, 1e-12);  // the default does not move

    // In a falling range both differences are negative: (2 - 4) / (-4 - 4) is 0.25.
    PluginParameter linear = makeContinuous(4.0, -4.0, 2.0);
    EXPECT_EQ(linear.readNormalized(), 0.25);
    EXPECT_EQ(linear.defaultNormalized(), 0.25);
}

TEST(PluginParameter, ClampsPlainValuesToTheRangeWhicheverWayItRuns)
{
    // In the falling range from 4 to -4, 9 goes to 4 and -9 to -4, so the bounds must be ordered
    // before clamping. Comparing directly with minValue as the lower bound would go wrong there. A
    // range of one point gives that point.
    const struct {
        double minimum, maximum, plain, clamped;
    } cases[] = {
        {-4.0, 4.0, 1e30, 4.0},   {-4.0, 4.0, -5.0, -4.0}, {-4.0, 4.0, 1.5, 1.5},
        {4.0, -4.0, 9.0, 4.0},    {4.0, -4.0, -9.0, -4.0}, {0.0, 5.0, -INFINITY, 0.0},
        {20.0, 20.0, 21.0, 20.0},
    };
    for (const auto& c : cases) {
        const PluginParameter p = makeContinuous(c.minimum, c.maximum, c.minimum);
        EXPECT_EQ(p.clampToRange(c.plain), c.clamped) << c.minimum << ".." << c.maximum << " " << c.plain;
    }
    // Clamping does not turn NaN into a number. A caller that needs a finite value has to deal
    // with NaN itself.
    EXPECT_TRUE(std::isnan(makeContinuous(-4.0, 4.0, 0.0).clampToRange(std::nan(""))));
}

TEST(PluginParameter, DegenerateRangeNormalizesToZeroRatherThanNaN)
{
    // An empty list text splits into one entry, so minimum and maximum are both 0; a
    // normalised value of NaN would reach the host and the GUI controls.
    const PluginParameter oneEntry(6, "List", "", "");
    // Makes sure the parameter really has a range of zero width; otherwise the two checks after it
    // would prove nothing.
    ASSERT_EQ(oneEntry.maxValue, 0.0);
    EXPECT_EQ(oneEntry.readNormalized(), 0.0);
    EXPECT_EQ(oneEntry.defaultNormalized(), 0.0);

    // With both ends at 20, the linear formula would divide 20 - 20 by 20 - 20, and 0 / 0 is NaN.
    // Each curve has its own formula, so each one is tried.
    for (taper curve : {taperLinear, taperLog, taperAntiLog, taperVoltOctave}) {
        const PluginParameter fixed = makeContinuous(20.0, 20.0, 20.0, curve);
        EXPECT_EQ(fixed.readNormalized(), 0.0) << "taper " << curve;
        EXPECT_EQ(fixed.defaultNormalized(), 0.0) << "taper " << curve;
    }
}

// --- bound variables ---

TEST(PluginParameter, PushConvertsTheValueForEachKindOfVariable)
{
    // For the unsigned variable the fraction is cut off and the low 32 bits are kept: 5e9 -
    // 4294967296 is 705032704, and -3e9 + 4294967296 is 1294967296. Both inputs are exact as
    // floats. The signed variable stops at its limits instead, and NaN gives 0 in both.
    const struct {
        float value;
        uint32_t asUInt;
        int32_t asInt;
    } cases[] = {
        {3.9f, 3u, 3},
        {-3.9f, 0xFFFFFFFDu, -3},          // unsigned goes through a signed 64-bit integer
        {-1.0f, 0xFFFFFFFFu, -1},
        {5e9f, 705032704u, 2147483647},    // low 32 bits kept; the signed conversion saturates
        {-3e9f, 1294967296u, -2147483647 - 1},
        {kNaN, 0u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        // Starting from 99, which no row expects, proves that the push wrote something, also in
        // the NaN row where the result is 0.
        uint32_t asUInt = 99;
        PluginParameter toUInt = makeContinuous(-1e10, 1e10, 0.0);
        // The value has to be in place before the binding, because the push made by bindVariable
        // is the one under test.
        toUInt.controlValue.store(c.value);
        toUInt.bindVariable(&asUInt);  // binding pushes at once
        EXPECT_EQ(asUInt, c.asUInt);

        int32_t asInt = 99;
        PluginParameter toInt = makeContinuous(-1e10, 1e10, 0.0);
        toInt.controlValue.store(c.value);
        toInt.bindVariable(&asInt);
        EXPECT_EQ(asInt, c.asInt);
    }

    PluginParameter p = makeContinuous(0.0, 1.0, 0.1);
    float asFloat = 0.0f;
    double asDouble = 0.0;
    p.bindVariable(&asFloat);
    EXPECT_EQ(asFloat, 0.1f);
    PluginParameter q = makeContinuous(0.0, 1.0, 0.1);
    q.bindVariable(&asDouble);
    EXPECT_EQ(asDouble, static_cast<double>(0.1f));  // the float value widened, not the default

    // A store into controlValue does not reach the variable by itself; it needs the explicit push.
    q.controlValue.store(0.75f);
    EXPECT_TRUE(q.pushToBoundVariable());
    EXPECT_EQ(asDouble, 0.75);
    PluginParameter unbound = makeContinuous(0.0, 1.0, 0.1);
    EXPECT_FALSE(unbound.pushToBoundVariable());
}

TEST(PluginParameter, PullReadsTheVariableAndStoresItLikeWriteValue)
{
    uint32_t u = 4294967295u;
    int32_t i = -7;
    float f = 0.25f;
    double d = 0.1;
    // Each lambda picks one bindVariable overload through its pointer type, so one loop covers the
    // four kinds. The unsigned row expects 4294967296 because a float has 24 significant bits and
    // 4294967295 rounds up to the next power of two.
    const struct {
        void (*bind)(PluginParameter&, uint32_t*, int32_t*, float*, double*);
        float expected;
    } cases[] = {
        {[](PluginParameter& p, uint32_t* v, int32_t*, float*, double*) { p.bindVariable(v); }, 4294967296.0f},
        {[](PluginParameter& p, uint32_t*, int32_t* v, float*, double*) { p.bindVariable(v); }, -7.0f},
        {[](PluginParameter& p, uint32_t*, int32_t*, float* v, double*) { p.bindVariable(v); }, 0.25f},
        {[](PluginParameter& p, uint32_t*, int32_t*, float*, double* v) { p.bindVariable(v); }, 0.1f},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        // Binding pushes first, so set the variables again after binding.
        PluginParameter plain = makeContinuous(-1e10, 1e10, 0.0);
        cases[k].bind(plain, &u, &i, &f, &d);
        u = 4294967295u, i = -7, f = 0.25f, d = 0.1;
        EXPECT_TRUE(plain.pullFromBoundVariable());
        EXPECT_EQ(plain.controlValue.load(), cases[k].expected);

        PluginParameter smoothed = makeContinuous(-1e10, 1e10, 0.0);
        smoothed.smoothingEnabled = true;
        // This binding overwrites its variable with the parameter's 0, so the four values have to
        // be set once more before the pull.
        cases[k].bind(smoothed, &u, &i, &f, &d);
        u = 4294967295u, i = -7, f = 0.25f, d = 0.1;
        EXPECT_TRUE(smoothed.pullFromBoundVariable());
        // With smoothing on, the pulled value becomes the target and the current value stays at 0
        // until a step runs.
        EXPECT_EQ(smoothed.smoothingTarget.load(), cases[k].expected);
        EXPECT_EQ(smoothed.controlValue.load(), 0.0f);
    }
    PluginParameter unbound = makeContinuous(0.0, 1.0, 0.5);
    // Without a variable nothing is read, and the value stays as it was.
    EXPECT_FALSE(unbound.pullFromBoundVariable());
    EXPECT_EQ(unbound.controlValue.load(), 0.5f);
}

TEST(PluginParameter, OnlyTheFirstSetVariableInPriorityOrderIsUsed)
{
    uint32_t u = 1;
    int32_t i = 2;
    float f = 3.0f;
    double d = 4.0;
    PluginParameter p = makeContinuous(0.0, 100.0, 50.0);

    // The pointers are set directly because bindVariable would push at once. The order that comes
    // out is unsigned, signed, float, double: here the unsigned variable receives 50 and the
    // double keeps its 4.
    p.boundDouble = &d;
    p.boundUInt = &u;
    EXPECT_TRUE(p.pushToBoundVariable());
    EXPECT_EQ(u, 50u);
    EXPECT_EQ(d, 4.0);
    // The pull uses the same order as the push. Had it read the double, the value would now be 4.
    EXPECT_TRUE(p.pullFromBoundVariable());
    EXPECT_EQ(p.controlValue.load(), 50.0f);

    // Removing the unsigned pointer hands over to the signed one, although a float and a double
    // are bound as well.
    p.boundUInt = nullptr;
    p.boundFloat = &f;
    p.boundInt = &i;
    EXPECT_TRUE(p.pushToBoundVariable());
    EXPECT_EQ(i, 50);
    EXPECT_EQ(f, 3.0f);

    // Now the float is first in line, for both directions, and the double is still untouched.
    p.boundInt = nullptr;
    EXPECT_TRUE(p.pushToBoundVariable());
    EXPECT_EQ(f, 50.0f);
    EXPECT_EQ(d, 4.0);
    f = 9.0f;
    EXPECT_TRUE(p.pullFromBoundVariable());
    EXPECT_EQ(p.controlValue.load(), 9.0f);
}

// --- smoothing ---

TEST(PluginParameter, PrepareSmootherTakesTheTimeAndStartsFromTheValue)
{
    PluginParameter p = makeContinuous(0.0, 1.0, 0.5);
    p.smoothingEnabled = true;
    p.smoothingTimeMs = 20.0;
    p.prepareSmoother(44100.0);
    EXPECT_EQ(p.smootherSampleRate, 44100.0);
    EXPECT_EQ(p.smootherTimeMs, 20.0);
    // T is the time in samples, 0.020 * 44100 = 882, and the expected number agrees with exp(-2 *
    // pi / T).
    EXPECT_DOUBLE_EQ(p.smootherCoefficient, kCoefficient20msAt44k1);
    // Gain and coefficient add up to 1, so a constant input is reproduced at its own level once
    // the smoother has settled.
    EXPECT_EQ(p.smootherGain, 1.0 - p.smootherCoefficient);
    // Starting from the current value means that switching the smoother on causes no jump.
    EXPECT_EQ(p.smoothedValue, 0.5);
    EXPECT_EQ(p.lastSmoothedValue, 0.5);

    // A new rate keeps the prepared time; a later change of smoothingTimeMs waits for the next
    // prepareSmoother.
    p.smoothingTimeMs = 100.0;
    // Only the rate changes: 0.020 * 48000 gives T = 960. If the new 100 ms were picked up here, T
    // would be 4800.
    p.setSmootherRate(48000.0);
    EXPECT_EQ(p.smootherSampleRate, 48000.0);
    EXPECT_EQ(p.smootherTimeMs, 20.0);
    EXPECT_DOUBLE_EQ(p.smootherCoefficient, 0.9934763870659812);  // T = 960 samples
    EXPECT_EQ(p.smootherGain, 1.0 - p.smootherCoefficient);
    // The state survives the change of rate, so a glide in progress would go on from where it is.
    EXPECT_EQ(p.smoothedValue, 0.5);
}

TEST(PluginParameter, SmoothingStepsGlideTowardsTheTargetAndSettle)
{
    PluginParameter p = makeContinuous(0.0, 1.0, 0.0);
    p.smoothingEnabled = true;
    p.smoothingTimeMs = 20.0;
    p.prepareSmoother(44100.0);
    // One step computes gain * target + coefficient * previous state. From 0 towards 1 the first
    // step gives a, about 0.0071, and the second a + b * a, about 0.0141.
    const double a = p.smootherGain;
    const double b = p.smootherCoefficient;

    p.writeValue(1.0);
    EXPECT_EQ(p.controlValue.load(), 0.0f);
    ASSERT_TRUE(p.smoothingStep());
    EXPECT_EQ(p.smoothedValue, a);
    EXPECT_EQ(p.lastSmoothedValue, a);
    EXPECT_EQ(p.controlValue.load(), static_cast<float>(a));
    ASSERT_TRUE(p.smoothingStep());
    // The state is kept in double and only the published controlValue is rounded to float. Feeding
    // the rounded value back would make this exact comparison fail.
    EXPECT_EQ(p.smoothedValue, a + b * a);
    EXPECT_EQ(p.controlValue.load(), static_cast<float>(a + b * a));

    int steps = 0;
    // A step returns false when it no longer changes the state, which happens once the remaining
    // distance is lost in rounding. The limit keeps a smoother that never gets there from hanging
    // the test.
    while (p.smoothingStep() && steps < 1000000)
        ++steps;
    ASSERT_LT(steps, 1000000) << "the smoother never settled";
    EXPECT_NEAR(p.controlValue.load(), 1.0f, 1e-6f);
    const float settled = p.controlValue.load();
    // Once settled, further steps must neither report a change nor move the value.
    EXPECT_FALSE(p.smoothingStep());
    EXPECT_EQ(p.controlValue.load(), settled);

    // A settled smoother moves again as soon as the target does.
    p.writeValue(0.0);
    const double before = p.smoothedValue;
    ASSERT_TRUE(p.smoothingStep());
    // Written in the same form as the step, including the product with 0, so that the result can
    // be compared bit for bit. The previous state has to be saved before the step overwrites it.
    EXPECT_EQ(p.smoothedValue, a * 0.0 + b * before);
    EXPECT_LT(p.controlValue.load(), settled);

    // Back to the settled target after moving away: the smoother is no longer at its fixed point.
    p.writeValue(1.0);
    const float away = p.controlValue.load();
    EXPECT_TRUE(p.smoothingStep());
    EXPECT_GT(p.controlValue.load(), away);
}

TEST(PluginParameter, StepWithoutChangeLeavesTheValueAlone)
{
    PluginParameter p = makeContinuous(0.0, 1.0, 0.5);
    p.smoothingEnabled = true;
    p.smoothingTimeMs = 20.0;
    p.prepareSmoother(44100.0);
    // The target equals the smoother state, so the step computes the same value again; the
    // value written around the smoother since then stays.
    p.writeNormalized(0.7, true, true);
    // A false result also means that nothing was stored. A step that published its state
    // regardless would pull the value back from 0.7 to 0.5.
    EXPECT_FALSE(p.smoothingStep());
    EXPECT_EQ(p.controlValue.load(), 0.7f);
    EXPECT_EQ(p.smoothedValue, 0.5);
    EXPECT_FALSE(p.smoothingStep());
    EXPECT_EQ(p.controlValue.load(), 0.7f);
}

// --- auxiliary attributes ---

TEST(PluginParameter, AuxAttributeKeepsTheFirstValueStoredUnderAnID)
{
    PluginParameter p;
    // Both records carry the ID 9 and differ only in their value, so the checks can tell which one
    // was kept and which ID it was filed under.
    AuxParameterAttribute first(9);
    first.setUintAttribute(1);
    AuxParameterAttribute second(9);
    second.setUintAttribute(2);

    p.setAuxAttribute(5, first);
    first.setUintAttribute(3);  // the parameter holds its own copy
    p.setAuxAttribute(5, second);
    // Stops the test here if nothing was found, because the next check dereferences the pointer.
    ASSERT_NE(p.getAuxAttribute(5), nullptr);
    EXPECT_EQ(p.getAuxAttribute(5)->getUintAttribute(), 1u);
    EXPECT_EQ(p.getAuxAttribute(9), nullptr);  // stored under the given ID, not the record's

    // The record refused under 5 is accepted under 6: what counts is whether the given ID is
    // already taken, not whether the record has been offered before.
    p.setAuxAttribute(6, second);
    ASSERT_NE(p.getAuxAttribute(6), nullptr);
    EXPECT_EQ(p.getAuxAttribute(6)->getUintAttribute(), 2u);
    EXPECT_EQ(p.getAuxAttribute(7), nullptr);
}
