// Tests of PluginBase through a small recording plug-in: the parameter registry and lookups by
// ID, channel format pairs, presets, meters, the GUI copies, the frame and sub-block engines,
// bound variables, sample-accurate automation and smoothing steps, and that the frame engine
// allocates nothing once running. Single-threaded; the test stands in for the host adapter.
//
// The program runs with the counting allocator (AllocationWatch) of the test support.
#include "AllocationWatch.h"
#include "PluginBase.h"
#include "RecordingPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// --- fixtures ---

std::string flags(const ParameterUpdateInfo& info)
{
    // Turns the flags into words in a fixed order, so equal flags give equal strings and a failed
    // comparison prints the names of the flags that differ.
    std::string text;
    text += info.smoothingUpdate ? "smoothing " : "";
    text += info.sampleAccurateUpdate ? "sampleAccurate " : "";
    text += info.boundVariableUpdated ? "bound " : "";
    text += info.blockStartUpdate ? "blockStart " : "";
    text += info.applyTaper ? "applyTaper" : "";
    return text;
}

ParameterUpdateInfo blockStartFlags()
{
    // The bound flag is fixed here because the block start sync reports only parameters with a
    // bound variable; an unbound one gives no update at all.
    ParameterUpdateInfo info;
    info.boundVariableUpdated = true;
    info.blockStartUpdate = true;
    info.applyTaper = true;
    return info;
}

ParameterUpdateInfo smoothingFlags(bool bound)
{
    // A smoothing step reports a parameter whether or not it has a bound variable, so the caller
    // says which case it expects. The taper flag is set in both.
    ParameterUpdateInfo info;
    info.smoothingUpdate = true;
    info.applyTaper = true;
    info.boundVariableUpdated = bound;
    return info;
}

ParameterUpdateInfo sampleAccurateFlags(bool bound)
{
    // The taper flag is expected here too, although the points themselves are mapped linearly to
    // the range.
    ParameterUpdateInfo info;
    info.sampleAccurateUpdate = true;
    info.applyTaper = true;
    info.boundVariableUpdated = bound;
    return info;
}

void expectUpdates(const std::vector<Update>& actual, const std::vector<Update>& expected)
{
    // An ASSERT leaves only this helper, so the caller runs on after a mismatch; it also keeps the
    // loop from indexing past a shorter list. Values are compared exactly, which is why the
    // expected ones repeat the rounding to float.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "update " << i);
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].value, expected[i].value);
        EXPECT_EQ(flags(actual[i].info), flags(expected[i].info));
    }
}

// A parameter that counts its destructions, to see what the base deletes.
class CountingParameter : public PluginParameter {
public:
    // Holds a reference to the counter, so the counter must outlive the plug-in that deletes the
    // parameter.
    CountingParameter(int32_t id, int& deaths) : PluginParameter(id, "Counted", "", ctDouble, 0.0, 1.0, 0.0), deaths(deaths) {}
    ~CountingParameter() override { ++deaths; }

private:
    int& deaths;
};

PluginParameter* continuous(int32_t id, double minimum, double maximum, double defaultValue, taper curve = taperLinear)
{
    // Returned as a raw pointer because registration hands ownership to the plug-in, which deletes
    // its parameters when it is destroyed. The unit and the final 2 shape the text form: 4.5 reads
    // as "4.50 m".
    return new PluginParameter(id, "P", "m", ctDouble, minimum, maximum, defaultValue, curve, 2);
}

PluginParameter* smoothed(int32_t id, double defaultValue, double timeMs = 20.0)
{
    PluginParameter* parameter = continuous(id, 0.0, 1.0, defaultValue);
    // Smoothing is set up before registration, because addPluginParameter prepares the smoother
    // with the time it finds at that moment; a later change of smoothingTimeMs alone has no
    // effect.
    parameter->setSmoothing(true, timeMs);
    return parameter;
}

PluginParameter* meter(int32_t id, bool gainReduction = false)
{
    auto* parameter = new PluginParameter(id, "Meter", 10.0, 500.0, 2, meterCalLinear);
    parameter->isGainReductionMeter = gainReduction;
    return parameter;
}

}  // namespace

// --- descriptors and lifecycle ---

TEST(PluginBase, StartsWithTheFrameworkDefaults)
{
    // Later tests lean on these starting values without setting them: the rate of 44100 gives the
    // first smoothing coefficient in the registration test, and the sub-block size of 64 splits a
    // block of 100 frames in two.
    RecordingPlugin plugin;
    EXPECT_EQ(plugin.pluginName, "Long Plugin Name");
    EXPECT_EQ(plugin.shortPluginName, "ShortPIName");
    EXPECT_EQ(plugin.vendorName, "Plugin Developer");
    EXPECT_EQ(plugin.pluginTypeCode, 0u);
    EXPECT_FALSE(plugin.usesSidechain);
    EXPECT_TRUE(plugin.processesFrames);
    EXPECT_EQ(plugin.latencySamples, 0u);
    EXPECT_EQ(plugin.tailTimeMs, 0.0);
    EXPECT_FALSE(plugin.tailIsInfinite);
    EXPECT_EQ(plugin.aaxManufacturerCode, 0u);
    EXPECT_EQ(plugin.aaxProductCode, 0u);
    EXPECT_TRUE(plugin.aaxEffectID.empty());
    EXPECT_TRUE(plugin.aaxBundleID.empty());
    EXPECT_EQ(plugin.aaxCategoryCode, 0x2000u);
    EXPECT_EQ(plugin.fourCharCode, 0u);
    EXPECT_TRUE(plugin.vstFUID.empty());
    EXPECT_FALSE(plugin.sampleAccurateAutomation);
    EXPECT_EQ(plugin.sampleAccurateGranularity, 1u);
    EXPECT_TRUE(plugin.vst3BundleID.empty());
    EXPECT_TRUE(plugin.auBundleID.empty());
    EXPECT_TRUE(plugin.auBundleName.empty());
    EXPECT_EQ(plugin.sampleRate, 44100.0);
    EXPECT_EQ(plugin.bitDepth, 16u);
    EXPECT_EQ(plugin.subBlockSize, 64u);
    EXPECT_EQ(plugin.pluginInfo.bundleFolderPath, nullptr);
    EXPECT_EQ(plugin.hostConnector, nullptr);
    EXPECT_EQ(plugin.getPluginParameterCount(), 0);
    EXPECT_EQ(plugin.getIOCombinationCount(), 0u);
    EXPECT_EQ(plugin.getPresetCount(), 0u);
}

TEST(PluginBase, ResetRetunesEverySmootherWithoutStoringTheRateAndInitializeKeepsTheRecord)
{
    RecordingPlugin plugin;
    // One smoothed and one unsmoothed parameter: the reset must reach the smoothers of both, so
    // that smoothing switched on later would already run at the new rate.
    plugin.addPluginParameter(smoothed(2, 0.0, 20.0));
    plugin.addPluginParameter(continuous(3, 0.0, 1.0, 0.0));
    PluginParameter* glide = plugin.getPluginParameterByID(2);
    glide->smoothingTimeMs = 100.0;  // too late: the smoother took its time at registration
    glide->writeValue(1.0);
    // One step moves the glide off its starting value, so a reset that restarted the smoother
    // would be noticed below.
    glide->smoothingStep();
    const double state = glide->smoothedValue;

    ResetInfo reset{48000.0, 24};
    EXPECT_TRUE(plugin.reset(reset));
    EXPECT_EQ(glide->smootherTimeMs, 20.0);
    EXPECT_EQ(glide->smoothedValue, state);  // a new rate keeps the glide where it is
    for (int32_t index : {0, 1}) {
        const PluginParameter* parameter = plugin.getPluginParameterByIndex(index);
        EXPECT_EQ(parameter->smootherSampleRate, 48000.0) << index;
    }
    // The number equals exp(-2 pi / (0.02 s * 48000)) = 0.99348. Had the late change to 100 ms
    // been picked up, the coefficient would be about 0.99869.
    EXPECT_DOUBLE_EQ(plugin.getPluginParameterByID(2)->smootherCoefficient, 0.9934763870659812);
    // The base leaves its own sampleRate alone on reset. The frame engine's clock advances by 1 /
    // sampleRate, so a plug-in that wants the new rate there has to store it itself.
    EXPECT_EQ(plugin.sampleRate, 44100.0);
    EXPECT_EQ(plugin.bitDepth, 16u);

    // The check at the end compares addresses, not text: the record keeps the pointer it was
    // given, so the string must live as long as the record is read.
    const char* path = "/plugins";
    PluginInfo info{path};
    EXPECT_TRUE(plugin.initialize(info));
    EXPECT_EQ(plugin.pluginInfo.bundleFolderPath, path);
}

// --- parameter registry ---

TEST(PluginBase, RegistrationIndexesParametersAndPreparesTheirSmoothers)
{
    RecordingPlugin plugin;
    // The result is the position in registration order, counted from 0, not the ID.
    EXPECT_EQ(plugin.addPluginParameter(smoothed(2, 0.25, 20.0)), 0);
    // The optional second argument tunes this one smoother to 48000, while the plug-in and the
    // first parameter stay at 44100.
    EXPECT_EQ(plugin.addPluginParameter(smoothed(3, 0.5, 20.0), 48000.0), 1);
    EXPECT_EQ(plugin.addPluginParameter(new PluginParameter(6, "Scale GUI", "a,b,c", "b")), 2);
    EXPECT_EQ(plugin.getPluginParameterCount(), 3);

    const PluginParameter* first = plugin.getPluginParameterByID(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, plugin.getPluginParameterByIndex(0));
    EXPECT_EQ(first->smootherSampleRate, 44100.0);
    // At 44100 Hz, 20 ms are 882 samples, and exp(-2 pi / 882) = 0.99290.
    EXPECT_DOUBLE_EQ(first->smootherCoefficient, 0.9929015212007221);
    // The smoother starts at the default value and not at 0, so a fresh parameter does not glide
    // into place when processing begins.
    EXPECT_EQ(first->smoothedValue, static_cast<double>(0.25f));
    const PluginParameter* second = plugin.getPluginParameterByID(3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->smootherSampleRate, 48000.0);
    EXPECT_EQ(second->lastSmoothedValue, 0.5);
    EXPECT_EQ(plugin.getPluginParameterByIndex(2)->controlID, 6);

    // Positions on either side of the registered range, and an ID that nobody registered, answer
    // null; callers have to test the result before using it.
    EXPECT_EQ(plugin.getPluginParameterByIndex(-1), nullptr);
    EXPECT_EQ(plugin.getPluginParameterByIndex(3), nullptr);
    EXPECT_EQ(plugin.getPluginParameterByID(4), nullptr);
}

TEST(PluginBase, LookUpByIDFindsSmallAndLargeIDsAndNothingBetween)
{
    // Small IDs come from a flat table, others from the map: IDs on both sides of every edge
    // (zero, a gap, the end of the table, the limit of direct IDs, negative and huge IDs).
    RecordingPlugin plugin;
    const int32_t registered[] = {0, 3, 4095, 4096, 0x20005, -7, INT32_MAX, INT32_MIN};
    std::vector<PluginParameter*> made;
    for (int32_t id : registered) {
        made.push_back(new PluginParameter(id, "P", "a,b", "a"));
        plugin.addPluginParameter(made.back());
    }
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(plugin.getPluginParameterByID(registered[i]), made[i]) << "ID " << registered[i];
    // Each of these lies next to a registered ID, so an index off by one or a sign lost in a
    // conversion would turn up a parameter here.
    for (int32_t id : {1, 2, 4, 4094, 4097, 0x20004, -1, -8, INT32_MAX - 1, INT32_MIN + 1})
        EXPECT_EQ(plugin.getPluginParameterByID(id), nullptr) << "ID " << id;

    // A second parameter with a registered ID, small or large, leaves the first found.
    plugin.addPluginParameter(new PluginParameter(3, "P", "a,b", "a"));
    plugin.addPluginParameter(new PluginParameter(0x20005, "P", "a,b", "a"));
    EXPECT_EQ(plugin.getPluginParameterByID(3), made[1]);
    EXPECT_EQ(plugin.getPluginParameterByID(0x20005), made[4]);
}

TEST(PluginBase, DuplicateIDsLookUpTheFirstAndBothAreDeleted)
{
    // Declared outside the inner block so that it can still be read after the plug-in has gone and
    // deleted its parameters.
    int deaths = 0;
    {
        RecordingPlugin plugin;
        auto* first = new CountingParameter(5, deaths);
        auto* second = new CountingParameter(5, deaths);
        plugin.addPluginParameter(first);
        plugin.addPluginParameter(second);
        plugin.addPluginParameter(new CountingParameter(7, deaths));
        // The duplicate keeps its place in the registration order and counts, but it can be
        // reached only by index, never by ID.
        EXPECT_EQ(plugin.getPluginParameterCount(), 3);
        EXPECT_EQ(plugin.getPluginParameterByID(5), first);
        EXPECT_EQ(plugin.getPluginParameterByIndex(1), second);

        // Writing by ID goes through the same lookup, so only the first parameter changes and the
        // second stays at its default of 0.
        plugin.setPIParamValue(5, 0.75);
        EXPECT_EQ(first->controlValue.load(), 0.75f);
        EXPECT_EQ(second->controlValue.load(), 0.0f);
        EXPECT_EQ(deaths, 0);
    }
    // Exactly three: the parameter hidden behind the duplicate ID is deleted as well, and none is
    // deleted twice.
    EXPECT_EQ(deaths, 3);
}

TEST(PluginBase, NextParameterOfTypeWalksInRegistrationOrder)
{
    RecordingPlugin plugin;
    plugin.addPluginParameter(new PluginParameter(1, "a", ctDouble));
    plugin.addPluginParameter(meter(2));
    plugin.addPluginParameter(new PluginParameter(3, "c", "x,y", "x"));
    plugin.addPluginParameter(meter(4));

    // The index is input and output at once. The search starts at it and leaves it one past the
    // match: the meter at position 1 gives 2, the one at position 3 gives 4. With no further match
    // it becomes -1, so a new walk has to set it to 0 again.
    int32_t index = 0;
    const PluginParameter* found = plugin.getNextParameterOfType(index, ctMeter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->controlID, 2);
    EXPECT_EQ(index, 2);
    found = plugin.getNextParameterOfType(index, ctMeter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->controlID, 4);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(plugin.getNextParameterOfType(index, ctMeter), nullptr);
    EXPECT_EQ(index, -1);

    index = 0;
    EXPECT_EQ(plugin.getNextParameterOfType(index, ctInt), nullptr);
    EXPECT_EQ(index, -1);
    // The starting position itself is searched: the second meter sits at 3 and is found from
    // there.
    index = 3;
    found = plugin.getNextParameterOfType(index, ctMeter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->controlID, 4);
    // A start beyond the last parameter is treated like an exhausted search, with null and -1.
    index = 9;
    EXPECT_EQ(plugin.getNextParameterOfType(index, ctMeter), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(PluginBase, OperationsByAnUnknownIDDoNothingAndAnswerZero)
{
    RecordingPlugin plugin;
    double bound = 0.0;
    // A registered neighbour with a bound variable serves as witness: after the calls with unknown
    // IDs its value, its variable and its attributes must be untouched.
    PluginParameter* known = continuous(2, 0.0, 1.0, 0.5);
    known->bindVariable(&bound);
    plugin.addPluginParameter(known);
    plugin.addPluginParameter(new PluginParameter(6, "Empty", "", "x"));

    plugin.setPIParamValue(99, 0.9);
    EXPECT_EQ(plugin.setPIParamValueNormalized(99, 0.9), 0.0);
    EXPECT_EQ(plugin.getPIParamValueDouble(99), 0.0);
    EXPECT_EQ(plugin.getPIParamValueFloat(99), 0.0f);
    EXPECT_EQ(plugin.getPIParamValueInt(99), 0);
    EXPECT_EQ(plugin.getPIParamValueUInt(99), 0u);
    EXPECT_FALSE(plugin.updatePIParamBoundValue(99));
    // An unknown ID has no text at all, so it must not match even the empty string.
    EXPECT_FALSE(plugin.compareSelectedString(99, ""));
    EXPECT_FALSE(plugin.compareSelectedString(-1, "ControlName"));
    plugin.setParamAuxAttribute(99, AuxParameterAttribute(1));

    EXPECT_EQ(known->controlValue.load(), 0.5f);
    EXPECT_EQ(bound, 0.5);
    EXPECT_TRUE(known->auxAttributes.empty());
}

TEST(PluginBase, OperationsByIDReachTheParameter)
{
    RecordingPlugin plugin;
    PluginParameter* gain = continuous(2, 0.0, 10.0, 0.0, taperLog);
    gain->smoothingEnabled = true;
    plugin.addPluginParameter(gain);
    PluginParameter* offset = continuous(3, -10.0, 10.0, 0.0);
    plugin.addPluginParameter(offset);
    plugin.addPluginParameter(new PluginParameter(6, "Scale GUI", "tiny,small,medium,normal,large,giant", "normal"));

    // Smoothed: the value goes to the target; the normalised write applies the taper on request.
    EXPECT_NEAR(plugin.setPIParamValueNormalized(2, 0.5), 8.75376558980341, 1e-12);
    // While smoothing is enabled a write sets only the target; controlValue stays at 0 until a
    // smoothing step moves it.
    EXPECT_EQ(gain->smoothingTarget.load(), static_cast<float>(8.75376558980341));
    EXPECT_EQ(gain->controlValue.load(), 0.0f);
    // Without the taper 0.5 maps linearly to 0.5 * 10 = 5. With it, the log curve gives 0.8754 at
    // 0.5, hence the 8.754 above. The function returns the plain value it wrote.
    EXPECT_EQ(plugin.setPIParamValueNormalized(2, 0.5, false), 5.0);
    EXPECT_EQ(gain->smoothingTarget.load(), 5.0f);
    plugin.setPIParamValue(2, 7.0);
    EXPECT_EQ(gain->smoothingTarget.load(), 7.0f);

    // Conversion to int cuts towards zero, so -3.7 becomes -3. The unsigned result is that int
    // reinterpreted, 0xFFFFFFFD; casting a negative float straight to unsigned would be undefined
    // in C++.
    const struct {
        float value;
        int32_t asInt;
        uint32_t asUInt;
    } cases[] = {{-3.7f, -3, 0xFFFFFFFDu}, {3.9f, 3, 3u}, {-1.0f, -1, 0xFFFFFFFFu}, {0.1f, 0, 0u}};
    for (const auto& c : cases) {
        plugin.setPIParamValue(3, c.value);
        EXPECT_EQ(plugin.getPIParamValueFloat(3), c.value);
        EXPECT_EQ(plugin.getPIParamValueDouble(3), static_cast<double>(c.value));
        EXPECT_EQ(plugin.getPIParamValueInt(3), c.asInt) << c.value;
        EXPECT_EQ(plugin.getPIParamValueUInt(3), c.asUInt) << c.value;
    }

    int32_t bound = 0;
    // False because there is no variable to push to yet; the value itself is not judged.
    EXPECT_FALSE(plugin.updatePIParamBoundValue(3));
    offset->bindVariable(&bound);
    plugin.setPIParamValue(3, 4.5);
    EXPECT_EQ(bound, 0);  // pushing is the caller's business
    EXPECT_TRUE(plugin.updatePIParamBoundValue(3));
    // The push converts to the type of the variable: 4.5 arrives as 4 in an int32_t, while the
    // parameter keeps 4.5.
    EXPECT_EQ(bound, 4);

    // The whole text has to match, including case, so neither another capital nor a prefix is
    // enough.
    EXPECT_TRUE(plugin.compareSelectedString(6, "normal"));
    EXPECT_FALSE(plugin.compareSelectedString(6, "Normal"));
    EXPECT_FALSE(plugin.compareSelectedString(6, "norma"));
    // For a continuous parameter the text compared is the formatted value. It relies on the 4.5
    // written above: two decimals plus the unit.
    EXPECT_TRUE(plugin.compareSelectedString(3, "4.50 m"));
    EXPECT_FALSE(plugin.compareSelectedString(6, nullptr));
}

TEST(PluginBase, AuxAttributeGoesUnderItsOwnIDAndKeepsTheFirstValue)
{
    RecordingPlugin plugin;
    PluginParameter* parameter = continuous(2, 0.0, 1.0, 0.0);
    plugin.addPluginParameter(parameter);
    // The 9 is the ID of the attribute, unrelated to parameter ID 2, which only selects the
    // parameter that receives it.
    AuxParameterAttribute first(9);
    first.setIntAttribute(-5);
    AuxParameterAttribute second(9);
    second.setIntAttribute(6);
    plugin.setParamAuxAttribute(2, first);
    plugin.setParamAuxAttribute(2, second);
    ASSERT_NE(parameter->getAuxAttribute(9), nullptr);
    // The second attribute with ID 9 is dropped and not merged, so setting an attribute again
    // through the plug-in does not change its value.
    EXPECT_EQ(parameter->getAuxAttribute(9)->getIntAttribute(), -5);
    EXPECT_EQ(parameter->auxAttributes.size(), 1u);
}

TEST(PluginBase, PreparedArraysFollowTheFlagsAtBuildTime)
{
    RecordingPlugin plugin;
    PluginParameter* smoothDouble = smoothed(1, 0.0);  // sample-accurate by default
    auto* plainFloat = new PluginParameter(2, "f", "", ctFloat, 0.0, 1.0, 0.0);
    plainFloat->sampleAccurateEnabled = false;
    auto* smoothInt = new PluginParameter(3, "i", "", ctInt, 0.0, 10.0, 0.0);
    // An integer parameter is kept out of the smoothed array in spite of this flag, as the
    // expected lists show.
    smoothInt->smoothingEnabled = true;
    PluginParameter* level = meter(4);
    auto* display = new PluginParameter(5, "d", ctDisplayOnly);
    auto* list = new PluginParameter(6, "l", "a,b", "a");
    for (PluginParameter* p : {smoothDouble, plainFloat, smoothInt, level, display, list})
        plugin.addPluginParameter(p);

    plugin.initPluginParameterArray();
    plugin.initPluginParameterArray();  // a rebuild starts over
    using List = std::vector<PluginParameter*>;
    EXPECT_EQ(plugin.parameterArray, (List{smoothDouble, plainFloat, smoothInt, level, display, list}));
    EXPECT_EQ(plugin.sampleAccurateParameters, (List{smoothDouble}));
    EXPECT_EQ(plugin.smoothedParameters, (List{smoothDouble}));
    EXPECT_EQ(plugin.meterParameters, (List{level}));

    // Switching a flag on after the build has no effect on the prepared arrays; only another
    // initPluginParameterArray picks it up. A plug-in that enables smoothing late has to rebuild.
    plainFloat->smoothingEnabled = true;
    plainFloat->sampleAccurateEnabled = true;
    EXPECT_EQ(plugin.smoothedParameters, (List{smoothDouble}));
    EXPECT_EQ(plugin.sampleAccurateParameters, (List{smoothDouble}));
    plugin.initPluginParameterArray();
    EXPECT_EQ(plugin.smoothedParameters, (List{smoothDouble, plainFloat}));
    EXPECT_EQ(plugin.sampleAccurateParameters, (List{smoothDouble, plainFloat}));
}

// --- channel format pairs ---

TEST(PluginBase, ChannelFormatPairsAnswerFormatsAndCounts)
{
    RecordingPlugin plugin;
    plugin.addSupportedIOCombination({formatAmbisonics1, formatAmbisonics1});
    EXPECT_EQ(plugin.getInputChannelCount(0), 4u);
    // An index past the last pair answers 0 channels, so 0 can mean "no such pair" as well as a
    // bus without channels.
    EXPECT_EQ(plugin.getInputChannelCount(1), 0u);
    EXPECT_EQ(plugin.getOutputChannelCount(1), 0u);

    plugin.addSupportedIOCombination({formatMono, formatAmbisonics3});
    // Stereo and LCR occur only in this auxiliary pair. The format queries below must deny both,
    // since they look at the main pairs alone.
    plugin.addSupportedAuxIOCombination({formatStereo, formatLCR});
    EXPECT_EQ(plugin.getIOCombinationCount(), 2u);
    EXPECT_EQ(plugin.getAuxIOCombinationCount(), 1u);

    const struct {
        uint32_t index;
        uint32_t inputs;
        uint32_t outputs;
    } counts[] = {{0, 4, 4}, {1, 1, 16}, {2, 0, 0}, {0xFFFFFFFFu, 0, 0}};
    for (const auto& c : counts) {
        EXPECT_EQ(plugin.getInputChannelCount(c.index), c.inputs) << "pair " << c.index;
        EXPECT_EQ(plugin.getOutputChannelCount(c.index), c.outputs) << "pair " << c.index;
    }

    // Inputs and outputs are asked independently: (mono, first order) is no pair, yet both pass.
    const struct {
        uint32_t format;
        bool asInput;
        bool asOutput;
    } formats[] = {
        {formatMono, true, false},       {formatAmbisonics1, true, true}, {formatAmbisonics3, false, true},
        {formatStereo, false, false},    {formatLCR, false, false},       {formatNone, false, false},
    };
    for (const auto& f : formats) {
        EXPECT_EQ(plugin.hasSupportedInputChannelFormat(f.format), f.asInput) << "format " << f.format;
        EXPECT_EQ(plugin.hasSupportedOutputChannelFormat(f.format), f.asOutput) << "format " << f.format;
    }
    EXPECT_EQ(plugin.getAuxIOCombination(0).outputChannelFormat, uint32_t{formatLCR});
}

// --- presets ---

TEST(PluginBase, PresetParametersAreFilledInRegistrationOrderAndSetByID)
{
    RecordingPlugin plugin;
    // Starts with an unrelated entry to show that filling appends: the caller's entries stay in
    // front, and a vector to be filled afresh has to be cleared first.
    std::vector<PresetParameter> values{{77, 1.0}};
    // With no parameter registered there is nothing to add: the answer is false and the vector
    // stays as it was.
    EXPECT_FALSE(plugin.initPresetParameters(values));
    EXPECT_EQ(values.size(), 1u);

    plugin.addPluginParameter(continuous(3, 0.0, 1.0, 0.1));
    plugin.addPluginParameter(continuous(2, -4.0, 4.0, -2.0));
    EXPECT_TRUE(plugin.initPresetParameters(values, true));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1].controlID, 3u);
    // The value passes through the float control value, so 0.1 comes back as the double nearest to
    // 0.1f and not as 0.1. The -2.0 below is exact in float and survives unchanged.
    EXPECT_EQ(values[1].actualValue, static_cast<double>(0.1f));
    EXPECT_EQ(values[2].controlID, 2u);
    EXPECT_EQ(values[2].actualValue, -2.0);

    // ID 2 appears twice on purpose: setting goes on after the first match and changes both
    // entries, while ID 3 between them stays at 0. False means that no entry had the ID.
    std::vector<PresetParameter> twice{{2, 0.0}, {3, 0.0}, {2, 0.0}};
    EXPECT_TRUE(plugin.setPresetParameter(twice, 2, 1.25));
    EXPECT_EQ(twice[0].actualValue, 1.25);
    EXPECT_EQ(twice[1].actualValue, 0.0);
    EXPECT_EQ(twice[2].actualValue, 1.25);
    EXPECT_FALSE(plugin.setPresetParameter(twice, 9, 3.0));
}

TEST(PluginBase, PresetsAreAddedFoundAndRemoved)
{
    RecordingPlugin plugin;
    plugin.addPluginParameter(continuous(2, 0.0, 1.0, 0.5));
    for (const char* name : {"first", "second", "third"}) {
        auto* preset = new PresetInfo(plugin.getPresetCount(), name);
        // The preset is first filled with the current values of the parameters and then adjusted.
        // In the other order there would be no entry for setPresetParameter to find.
        plugin.initPresetParameters(preset->presetParameters);
        plugin.setPresetParameter(preset->presetParameters, 2, 0.25);
        const uint32_t countAfter = plugin.getPresetCount() + 1;
        // addPreset answers the new number of presets, not the index of the added one, which is
        // one less.
        EXPECT_EQ(plugin.addPreset(preset), countAfter);
    }
    ASSERT_EQ(plugin.getPresetCount(), 3u);
    ASSERT_NE(plugin.getPreset(2), nullptr);
    EXPECT_EQ(plugin.getPreset(2)->presetIndex, 2u);
    EXPECT_EQ(plugin.getPreset(2)->presetParameters.at(0).actualValue, 0.25);
    EXPECT_EQ(plugin.getPreset(3), nullptr);
    EXPECT_EQ(plugin.getPresetName(1), "second");
    EXPECT_EQ(plugin.getPresetName(3), "");

    // Later presets move up: "third" goes from 2 to 1, so an index held from before a removal may
    // name another preset.
    plugin.removePreset(1);
    ASSERT_EQ(plugin.getPresetCount(), 2u);
    EXPECT_EQ(plugin.getPresetName(0), "first");
    EXPECT_EQ(plugin.getPresetName(1), "third");
    // Only two presets are left, so 2 is now just past the end; it and the huge index must be
    // ignored.
    plugin.removePreset(2);
    plugin.removePreset(0xFFFFFFFFu);
    EXPECT_EQ(plugin.getPresetCount(), 2u);

    plugin.removeAllPresets();
    EXPECT_EQ(plugin.getPresetCount(), 0u);
    EXPECT_EQ(plugin.getPreset(0), nullptr);
    // The plug-in owns the presets it was given. This one is never removed, so the destructor has
    // to delete it, and a leak checker would notice if it did not.
    plugin.addPreset(new PresetInfo(0, "left for the destructor"));
}

// --- meters and GUI support ---

TEST(PluginBase, GainReductionValueIsTheMeanOfTheGainReductionMeters)
{
    RecordingPlugin plugin;
    PluginParameter* a = meter(1, true);
    PluginParameter* b = meter(2, true);
    PluginParameter* plain = meter(3, false);
    // Carries the gain reduction flag without being a meter, so the flag alone must not bring its
    // 0.1 into the mean.
    PluginParameter* notAMeter = continuous(4, 0.0, 1.0, 0.1);
    notAMeter->isGainReductionMeter = true;
    for (PluginParameter* p : {a, b, plain, notAMeter})
        plugin.addPluginParameter(p);
    plugin.initPluginParameterArray();
    a->controlValue.store(0.2f);
    b->controlValue.store(0.7f);
    plain->controlValue.store(0.9f);

    EXPECT_TRUE(plugin.hasProToolsGRMeters());
    // The mean is (0.2 + 0.7) / 2 = 0.45. Counting the plain meter too would give 1.8 / 3 = 0.6,
    // counting the flagged non-meter 1.0 / 3 = 0.33. The float values are widened to double before
    // the sum.
    EXPECT_DOUBLE_EQ(plugin.getProToolsGRValue(), (static_cast<double>(0.2f) + static_cast<double>(0.7f)) / 2.0);

    RecordingPlugin without;
    without.addPluginParameter(meter(1, false));
    PluginParameter* stray = continuous(2, 0.0, 1.0, 0.5);
    stray->isGainReductionMeter = true;
    without.addPluginParameter(stray);
    without.initPluginParameterArray();
    EXPECT_FALSE(without.hasProToolsGRMeters());
    // Without a gain reduction meter the answer is a plain 0, not a division by a count of 0.
    EXPECT_EQ(without.getProToolsGRValue(), 0.0);
}

TEST(PluginBase, ParameterCopiesAreFreshAndOptionallyUnsmoothed)
{
    RecordingPlugin plugin;
    double bound = 0.0;
    PluginParameter* x = smoothed(2, 0.25);
    x->bindVariable(&bound);
    plugin.addPluginParameter(x);
    plugin.addPluginParameter(new PluginParameter(6, "Scale GUI", "a,b,c", "c"));

    for (bool disableSmoothing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "disableSmoothing " << disableSmoothing);
        const auto copies = plugin.makePluginParameterVectorCopy(disableSmoothing);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_NE(copies[0].get(), x);
        EXPECT_EQ(copies[0]->controlID, 2);
        EXPECT_EQ(copies[0]->controlValue.load(), 0.25f);
        EXPECT_EQ(copies[0]->smoothingEnabled, !disableSmoothing);
        // The copy loses the link to the variable, so changing a copy cannot write into the state
        // of the plug-in.
        EXPECT_FALSE(copies[0]->hasBoundVariable());
        EXPECT_EQ(copies[1]->controlID, 6);
        EXPECT_EQ(copies[1]->getControlValueAsString(), "c");
        EXPECT_TRUE(x->smoothingEnabled);  // the original keeps its flag
    }
}

TEST(PluginBase, ClearUpdateGUIParametersDeletesEveryEntry)
{
    RecordingPlugin plugin;
    // The list holds owning raw pointers. The call deletes the objects and then empties the
    // vector, so no pointer taken from it may be used afterwards.
    std::vector<GUIParameter*> list{new GUIParameter{2, 1.0}, new GUIParameter{3, 2.0}, new GUIParameter{6, 0.0}};
    plugin.clearUpdateGUIParameters(list);  // the leak checker of the sanitizer build sees the rest
    EXPECT_TRUE(list.empty());
}

// --- frame engine ---

TEST(PluginBase, ZeroFrameBlockStillCallsPreAndPost)
{
    RecordingPlugin plugin;
    // The arguments are inputs, outputs and frames, optionally followed by auxiliary inputs and
    // outputs. With 0 frames only the steps around the frame loop remain, and the timeline must
    // not move.
    Block block(1, 16, 0);
    EXPECT_TRUE(plugin.processAudioBuffers(block.info));
    EXPECT_EQ(plugin.events, (std::vector<std::string>{"pre", "post"}));
    EXPECT_EQ(block.host.absoluteFrameIndex, 0u);
}

TEST(PluginBase, FrameEngineCopiesEveryChannelAndAdvancesTheTimeline)
{
    RecordingPlugin plugin;
    // Set by hand because it gives the time step per frame, 1 / 48000 s, that is checked below.
    plugin.sampleRate = 48000.0;
    plugin.onFrame = [](ProcessFrameInfo& frame) {
        // Two inputs feed 16 outputs in turn, and the offset names the channel: input c holds 100
        // * c + i in frame i, so output 3 in frame 2 is 102 + 3000 = 3102. A swapped channel or
        // frame shows at once.
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = frame.inputFrame[c % 2] + 1000.0f * c;
        for (uint32_t c = 0; c < frame.numAuxOutputChannels; ++c)
            frame.auxOutputFrame[c] = -frame.auxInputFrame[0] - c;
    };
    constexpr uint32_t kFrames = 5;
    Block block(2, 16, kFrames, 1, 2);
    block.info.channelIOConfig = {formatStereo, formatAmbisonics3};
    block.info.auxChannelIOConfig = {formatMono, formatStereo};
    block.host.absoluteFrameIndex = 1000;
    block.host.absoluteTime = 2.0;
    block.host.sampleAccurateUpdates = true;

    EXPECT_TRUE(plugin.processAudioBuffers(block.info));
    EXPECT_TRUE(plugin.sampleAccurateAutomation);  // the block's switch is copied

    EXPECT_EQ(plugin.events,
              (std::vector<std::string>{"pre", "frame 0", "frame 1", "frame 2", "frame 3", "frame 4", "post"}));
    ASSERT_EQ(plugin.frames.size(), kFrames);
    double expectedTime = 2.0;
    for (uint32_t i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const RecordingPlugin::Frame& frame = plugin.frames[i];
        EXPECT_EQ(frame.info.currentFrame, i);
        EXPECT_EQ(frame.info.numInputChannels, 2u);
        EXPECT_EQ(frame.info.numOutputChannels, 16u);
        EXPECT_EQ(frame.info.numAuxInputChannels, 1u);
        EXPECT_EQ(frame.info.numAuxOutputChannels, 2u);
        EXPECT_EQ(frame.info.channelIOConfig.outputChannelFormat, uint32_t{formatAmbisonics3});
        EXPECT_EQ(frame.info.auxChannelIOConfig.inputChannelFormat, uint32_t{formatMono});
        EXPECT_EQ(frame.info.hostInfo, &block.host);
        EXPECT_EQ(frame.info.midiEventQueue, &block.midi);
        EXPECT_EQ(frame.inputs, (std::vector<float>{0.0f + i, 100.0f + i}));
        EXPECT_EQ(frame.auxInputs, (std::vector<float>{0.5f + i}));
        // A frame sees its own position: the engine advances the clock after the frame, so frame 0
        // still reads 1000.
        EXPECT_EQ(frame.absoluteFrameIndex, 1000u + i);
        EXPECT_DOUBLE_EQ(frame.absoluteTime, expectedTime);
        // The time is summed step by step, as a running clock does; a product i / 48000 could
        // round differently.
        expectedTime += 1.0 / 48000.0;
        for (uint32_t c = 0; c < 16; ++c)
            EXPECT_EQ(block.out[c][i], block.in[c % 2][i] + 1000.0f * c) << "channel " << c;
        EXPECT_EQ(block.auxOut[0][i], -(0.5f + i));
        EXPECT_EQ(block.auxOut[1][i], -(0.5f + i) - 1.0f);
    }
    // The engine writes the advanced position back into the host record, so it ends one past the
    // last frame, at 1005. The second block below carries on from there to 1010 because nothing
    // resets it.
    EXPECT_EQ(block.host.absoluteFrameIndex, 1000u + kFrames);
    EXPECT_DOUBLE_EQ(block.host.absoluteTime, expectedTime);

    block.host.sampleAccurateUpdates = false;
    plugin.processAudioBuffers(block.info);
    EXPECT_FALSE(plugin.sampleAccurateAutomation);
    EXPECT_EQ(block.host.absoluteFrameIndex, 1000u + 2 * kFrames);
}

namespace {

// Runs the same block through processAudioBuffers and through the engine specialised for N
// outputs, with the same frame writer, and expects the same calls and the same buffers.
template <uint32_t N>
void expectSpecialisedEngineMatchesTheGeneralOne(uint32_t outputs, uint32_t frames,
                                                 const std::function<void(ProcessFrameInfo&)>& writer)
{
    SCOPED_TRACE(testing::Message() << "engine for " << N << " outputs, block of " << outputs << " outputs and "
                                    << frames << " frames");
    // Two plug-ins and two blocks of the same shape, so neither engine can see state or output
    // left by the other.
    RecordingPlugin general;
    RecordingPlugin specialised;
    general.onFrame = writer;
    specialised.onFrame = writer;
    Block generalBlock(2, outputs, frames);
    Block specialisedBlock(2, outputs, frames);
    // A start other than 0 tells an engine that adds the frames from one that merely stores their
    // number.
    generalBlock.host.absoluteFrameIndex = specialisedBlock.host.absoluteFrameIndex = 77;

    EXPECT_TRUE(general.processAudioBuffers(generalBlock.info));
    EXPECT_TRUE(specialised.processSpecialisedFor<N>(specialisedBlock.info));
    EXPECT_EQ(specialised.events, general.events);
    EXPECT_EQ(specialisedBlock.out, generalBlock.out);
    EXPECT_EQ(specialisedBlock.host.absoluteFrameIndex, 77u + frames);
    // Compared bit for bit: both engines have to add the frame time in the same way, as a
    // different order of operations could round differently.
    EXPECT_EQ(specialisedBlock.host.absoluteTime, generalBlock.host.absoluteTime);
    ASSERT_EQ(specialised.frames.size(), frames);
    for (uint32_t i = 0; i < frames; ++i) {
        EXPECT_EQ(specialised.frames[i].info.numOutputChannels, outputs);
        EXPECT_EQ(specialised.frames[i].inputs, general.frames[i].inputs);
    }
}

}  // namespace

TEST(PluginBase, SpecialisedFrameEngineBehavesLikeTheGeneralOne)
{
    // Every slot written in every frame, with a value that names its frame and channel.
    const auto writeAll = [](ProcessFrameInfo& frame) {
        // Input 1 holds 100 + i, so frame 2 of channel 5 gives 102 * 1000 + 5 = 102005, a whole
        // number that a float holds exactly. Equal buffers therefore mean that each sample landed
        // in the right place.
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = frame.inputFrame[1] * 1000.0f + c;
    };
    for (uint32_t frames : {0u, 3u, 4u, 9u, 64u}) {
        expectSpecialisedEngineMatchesTheGeneralOne<16>(16, frames, writeAll);
        expectSpecialisedEngineMatchesTheGeneralOne<9>(9, frames, writeAll);
        expectSpecialisedEngineMatchesTheGeneralOne<4>(4, frames, writeAll);
        expectSpecialisedEngineMatchesTheGeneralOne<16>(4, frames, writeAll);  // another count: general loop
    }
}

TEST(PluginBase, OutputSlotsNotWrittenRepeatTheirLastValueWithinABlock)
{
    RecordingPlugin plugin;
    // Slot 0 is written in each frame, slot 1 only in frame 1 and slot 2 not at all. The output
    // frame array is not cleared between frames, so a plug-in that skips a slot repeats the old
    // value instead of giving silence.
    plugin.onFrame = [](ProcessFrameInfo& frame) {
        frame.outputFrame[0] = static_cast<float>(frame.currentFrame);
        if (frame.currentFrame == 1)
            frame.outputFrame[1] = 42.0f;
    };
    Block block(1, 3, 4);
    plugin.processAudioBuffers(block.info);
    EXPECT_EQ(block.out[0], (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(block.out[1], (std::vector<float>{0.0f, 42.0f, 42.0f, 42.0f}));  // 0 before the first write
    EXPECT_EQ(block.out[2], (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));

    // Every block starts from zeroed frame arrays.
    plugin.onFrame = nullptr;
    // With no frame writer nothing sets the slots, so a 42 or a 3 left from the previous block
    // would show up here.
    Block next(1, 3, 2);
    plugin.processAudioBuffers(next.info);
    for (uint32_t c = 0; c < 3; ++c)
        EXPECT_EQ(next.out[c], (std::vector<float>{0.0f, 0.0f})) << "channel " << c;
}

TEST(PluginBase, BlocksOutsideTheContractDoNotCorruptMemory)
{
    // More channels than a frame array holds: the extra channels are left alone.
    RecordingPlugin plugin;
    plugin.onFrame = [](ProcessFrameInfo& frame) {
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = 1.0f;
    };
    // The frame arrays hold 128 channels, so channels 0 to 127 are processed and 128 and 129 keep
    // the -1 that Block puts in its outputs. The plug-in is told the reduced count and can loop
    // over it without overrunning the arrays.
    Block wide(130, 130, 3);
    plugin.processAudioBuffers(wide.info);
    ASSERT_EQ(plugin.frames.size(), 3u);
    EXPECT_EQ(plugin.frames[0].info.numOutputChannels, PluginBase::kMaxChannelsPerBus);
    EXPECT_EQ(wide.out[127][2], 1.0f);
    EXPECT_EQ(wide.out[128][2], -1.0f);
    EXPECT_EQ(wide.out[129][0], -1.0f);

    // A block without host time still runs.
    RecordingPlugin detached;
    Block block(1, 1, 2);
    // Both the sample-accurate switch and the timeline live in the host record, so the engine has
    // to test this pointer before it reads the one or advances the other.
    block.info.hostInfo = nullptr;
    EXPECT_TRUE(detached.processAudioBuffers(block.info));
    EXPECT_EQ(detached.frames.size(), 2u);
}

TEST(PluginBase, ChannelsWithoutABufferReadAsSilenceAndAreNotWritten)
{
    // Each output channel copies input channel 1 plus its own number.
    const auto writer = [](ProcessFrameInfo& frame) {
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = frame.inputFrame[1] + c;
    };
    const auto check = [](const char* engine, const Block& block) {
        SCOPED_TRACE(engine);
        // With input 1 missing, output c is 0 + c: channel 0 gives 0 and channel 3 gives 3. The -1
        // marks samples that the engine never wrote.
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(block.out[0][i], 0.0f) << "input 1 reads as 0, frame " << i;
            EXPECT_EQ(block.out[2][i], -1.0f) << "output 2 has no buffer: its memory is left alone";
            EXPECT_EQ(block.out[3][i], 3.0f);
            EXPECT_EQ(block.auxOut[0][i], -1.0f);
        }
    };
    for (bool specialised : {false, true}) {
        RecordingPlugin plugin;
        plugin.onFrame = writer;
        Block block(2, 4, 4, 1, 1);
        // Only the pointers are cleared while the channel counts stay, as with a host that leaves
        // some channels of a bus unconnected. Channel numbers must not shift: output 3 still gets
        // its own value past the gap at 2.
        block.inPointers[1] = nullptr;
        block.outPointers[2] = nullptr;
        block.auxOutPointers[0] = nullptr;
        EXPECT_TRUE(specialised ? plugin.processSpecialisedFor<4>(block.info) : plugin.processAudioBuffers(block.info));
        EXPECT_EQ(plugin.frames.size(), 4u);
        check(specialised ? "the engine for 4 outputs" : "the general engine", block);
    }
}

// --- sub-block engine ---

TEST(PluginBase, SubBlockEngineSplitsTheBlockIntoConfiguredLengths)
{
    const struct {
        uint32_t subBlockSize;
        uint32_t frames;
        // A render entry reads index, first frame, length: 100 frames in steps of 64 give
        // sub-block 0 at frame 0 with 64 frames and sub-block 1 at frame 64 with the remaining 36.
        // Size 0 means the whole block in one piece, and a size above the block length does the
        // same.
        std::vector<std::string> renders;
    } cases[] = {
        {64, 100, {"render 0 0 64", "render 1 64 36"}},
        {0, 100, {"render 0 0 100"}},
        {50, 100, {"render 0 0 50", "render 1 50 50"}},
        {128, 100, {"render 0 0 100"}},
        {64, 0, {}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-block size " << c.subBlockSize << ", " << c.frames << " frames");
        RecordingPlugin plugin;
        plugin.processesFrames = false;
        plugin.subBlockSize = c.subBlockSize;
        Block block(1, 4, c.frames);
        std::vector<std::string> expected{"pre"};
        for (const std::string& render : c.renders) {
            // The MIDI call comes before each render, not once per block, so a sub-block has its
            // events before its audio is made.
            expected.push_back("midi");
            expected.push_back(render);
        }
        expected.push_back("post");

        for (int repeat = 0; repeat < 2; ++repeat) {  // a short last sub-block changes nothing
            plugin.events.clear();
            // In this mode the result is false although the block was processed, whereas the frame
            // engine answers true; the result must not be read as an error.
            EXPECT_FALSE(plugin.processAudioBuffers(block.info));
            EXPECT_EQ(plugin.events, expected);
            // If the last 36 frames had replaced the configured 64, the second round would split
            // the same block differently.
            EXPECT_EQ(plugin.subBlockSize, c.subBlockSize);
        }
        EXPECT_TRUE(plugin.frames.empty());
        for (IMidiEventQueue* queue : plugin.midiQueues)
            EXPECT_EQ(queue, &block.midi);
    }
}

TEST(PluginBase, SubBlocksCarryTheBuffersAndTheBlockStartTime)
{
    RecordingPlugin plugin;
    plugin.processesFrames = false;
    Block block(2, 16, 100, 1, 0);
    block.host.absoluteFrameIndex = 500;
    block.host.absoluteTime = 1.5;
    block.host.bpm = 120.0;
    block.host.timeSignatureNumerator = 7.0f;
    block.host.timeSignatureDenominator = 8;
    plugin.processAudioBuffers(block.info);

    ASSERT_EQ(plugin.subBlocks.size(), 2u);
    for (const AudioBlockInfo& sub : plugin.subBlocks) {
        SCOPED_TRACE(testing::Message() << "sub-block " << sub.blockIndex);
        // The sub-block gets the buffer pointers of the whole block, not advanced ones. Rendering
        // has to add the start frame itself, 64 for the second sub-block here.
        EXPECT_EQ(sub.inputs, block.info.inputs);
        EXPECT_EQ(sub.outputs, block.info.outputs);
        EXPECT_EQ(sub.auxInputs, block.info.auxInputs);
        EXPECT_EQ(sub.auxOutputs, nullptr);
        EXPECT_EQ(sub.numInputChannels, 2u);
        EXPECT_EQ(sub.numOutputChannels, 16u);
        EXPECT_EQ(sub.numAuxInputChannels, 1u);
        EXPECT_EQ(sub.numAuxOutputChannels, 0u);
        // Both sub-blocks carry the time of the block start, so code that needs the time of the
        // second one must work out the offset from its start frame.
        EXPECT_EQ(sub.absoluteTime, 1.5);
        EXPECT_EQ(sub.bpm, 120.0);
        EXPECT_EQ(sub.timeSignatureNumerator, 7.0);
        EXPECT_EQ(sub.timeSignatureDenominator, 8u);
    }
    // Unlike the frame engine, this path leaves the host's position as it was.
    EXPECT_EQ(block.host.absoluteFrameIndex, 500u);
    EXPECT_EQ(block.host.absoluteTime, 1.5);
}

// --- bound variables, sample-accurate automation and smoothing in the block ---

TEST(PluginBase, BlockStartSyncPushesBoundVariablesAndReportsThem)
{
    RecordingPlugin plugin;
    plugin.syncAtBlockStart = true;
    double x = 0.0;
    int32_t mode = 0;
    PluginParameter* px = continuous(2, -4.0, 4.0, 0.0);
    px->bindVariable(&x);
    auto* pmode = new PluginParameter(3, "Mode", "", ctInt, 0.0, 10.0, 0.0);
    pmode->bindVariable(&mode);
    plugin.addPluginParameter(px);
    plugin.addPluginParameter(continuous(4, 0.0, 1.0, 0.5));  // unbound: no report
    plugin.addPluginParameter(pmode);
    plugin.initPluginParameterArray();

    // Stored directly, without a push to the variables, so that only the sync at block start can
    // bring them up to date.
    px->controlValue.store(-1.1f);
    pmode->controlValue.store(6.8f);
    // No frames, so any update recorded comes from the block start and not from smoothing or
    // automation.
    Block block(1, 1, 0);
    plugin.processAudioBuffers(block.info);

    EXPECT_EQ(x, static_cast<double>(-1.1f));
    // The variable gets the value cut to 6, while the report still carries the full 6.8 of the
    // control value. Reports come in registration order.
    EXPECT_EQ(mode, 6);
    expectUpdates(plugin.updates, {{2, static_cast<double>(-1.1f), blockStartFlags()},
                                   {3, static_cast<double>(6.8f), blockStartFlags()}});
}

TEST(PluginBase, SampleAccurateStepsAreLinearAndTakeTheFrameFromSmoothing)
{
    for (bool hostWantsSampleAccuracy : {true, false}) {
        SCOPED_TRACE(testing::Message() << "sampleAccurateUpdates " << hostWantsSampleAccuracy);
        RecordingPlugin plugin;
        plugin.smoothEveryFrame = true;
        float cutoff = 0.0f;
        PluginParameter* automated = continuous(2, 0.0, 10.0, 0.0, taperLog);
        automated->bindVariable(&cutoff);
        // One entry per frame, empty where the host sent no point. A point is normalised: 0.5 in
        // the range 0 to 10 becomes 5.0, where the log taper of the parameter would have given
        // 8.75.
        ScriptedUpdateQueue points({0.5, std::nullopt, 1.0});
        automated->setParameterUpdateQueue(&points);
        PluginParameter* glide = smoothed(3, 0.0);
        ScriptedUpdateQueue ignored({0.25, 0.25, 0.25});
        PluginParameter* excluded = continuous(4, 0.0, 1.0, 0.0);
        excluded->sampleAccurateEnabled = false;
        excluded->setParameterUpdateQueue(&ignored);
        plugin.addPluginParameter(automated);
        plugin.addPluginParameter(glide);
        plugin.addPluginParameter(excluded);
        plugin.addPluginParameter(continuous(5, 0.0, 1.0, 0.0));  // sample-accurate without a queue
        plugin.initPluginParameterArray();
        // Written after registration, so the smoother stands at 0 with its target at 1 and has
        // work to do in any frame that lets it run.
        glide->writeValue(1.0);

        Block block(1, 1, 3);
        block.host.sampleAccurateUpdates = hostWantsSampleAccuracy;
        plugin.processAudioBuffers(block.info);

        std::vector<Update> expected;
        const double a = glide->smootherGain;
        const double b = glide->smootherCoefficient;
        if (hostWantsSampleAccuracy) {
            // Frame 0 and 2 carry points (no smoothing then); frame 1 smooths. The points are mapped
            // linearly although the parameter has a log taper.
            expected = {{2, 5.0, sampleAccurateFlags(true)},
                        {3, static_cast<double>(static_cast<float>(a)), smoothingFlags(false)},
                        {2, 10.0, sampleAccurateFlags(true)}};
            EXPECT_EQ(automated->controlValue.load(), 10.0f);
            EXPECT_EQ(cutoff, 10.0f);
            // Exactly one step was taken in three frames: from 0 towards 1 it gives gain * 1 +
            // coefficient * 0 = gain. Frames that carry points for another parameter hold this
            // glide still.
            EXPECT_EQ(glide->smoothedValue, a);
            // The queue is asked once per frame, also in the frame without a point. Skipping or
            // repeating a call would shift the later points to wrong frames.
            EXPECT_EQ(points.calls, 3);
        } else {
            double s = 0.0;
            for (int i = 0; i < 3; ++i) {
                // The same recurrence as the smoother, kept in double from step to step; only the
                // reported value is rounded to float, since it passes through the control value.
                s = a * 1.0 + b * s;
                expected.push_back({3, static_cast<double>(static_cast<float>(s)), smoothingFlags(false)});
            }
            EXPECT_EQ(automated->controlValue.load(), 0.0f);
            EXPECT_EQ(points.calls, 0);
        }
        expectUpdates(plugin.updates, expected);
        // A frame that took points answers true as well as a smoothed one: the result says that
        // some parameter changed, not which mechanism changed it.
        EXPECT_EQ(plugin.smoothingResults, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(ignored.calls, 0);
        EXPECT_EQ(excluded->controlValue.load(), 0.0f);
    }
}

TEST(PluginBase, SampleAccurateStepWithoutPointsOrWithPointsThatAreNoNumbersReportsNothing)
{
    RecordingPlugin plugin;
    PluginParameter* automated = continuous(2, -1.0, 1.0, 0.0);
    ScriptedUpdateQueue points({std::nullopt});
    automated->setParameterUpdateQueue(&points);
    plugin.addPluginParameter(automated);
    PluginParameter* unusable = continuous(3, -1.0, 1.0, 0.5);
    // NaN and infinity must not reach the control value, because the control value would then hand
    // them on to whatever reads it, such as a bound variable.
    ScriptedUpdateQueue notNumbers({std::nan(""), std::numeric_limits<double>::infinity()});
    unusable->setParameterUpdateQueue(&notNumbers);
    plugin.addPluginParameter(unusable);

    plugin.sampleAccurateAutomation = true;
    // Parameters are registered and the switch is on, yet no queue is asked before
    // initPluginParameterArray has run. The count of 2 calls further down, after three steps,
    // confirms it.
    EXPECT_FALSE(plugin.doVST3SAAUpdates());  // the prepared array is still empty
    plugin.initPluginParameterArray();
    EXPECT_FALSE(plugin.doVST3SAAUpdates());  // a frame without a point, and one that is no number
    EXPECT_FALSE(plugin.doVST3SAAUpdates());  // an infinite one
    EXPECT_EQ(unusable->controlValue.load(), 0.5f);
    EXPECT_EQ(points.calls, 2);
    plugin.sampleAccurateAutomation = false;
    // With the switch off the step ends before it touches a queue, so the call count stays at 2.
    EXPECT_FALSE(plugin.doVST3SAAUpdates());
    EXPECT_EQ(points.calls, 2);
    EXPECT_TRUE(plugin.updates.empty());
    EXPECT_FALSE(plugin.doParameterSmoothing());  // nothing smoothed either
}

TEST(PluginBase, SmoothingStepsReportEveryChangedParameter)
{
    RecordingPlugin plugin;
    plugin.smoothEveryFrame = true;
    double boundX = 0.0;
    PluginParameter* x = smoothed(2, 0.0);
    x->bindVariable(&boundX);
    PluginParameter* y = smoothed(3, 0.0);
    PluginParameter* resting = smoothed(4, 0.5);  // target equals the value: never reports
    PluginParameter* switchedOff = smoothed(5, 0.0);
    auto* whole = new PluginParameter(6, "Whole", "", ctInt, 0.0, 10.0, 0.0);
    whole->smoothingEnabled = true;
    for (PluginParameter* p : {x, y, resting, switchedOff, whole})
        plugin.addPluginParameter(p);
    plugin.initPluginParameterArray();
    switchedOff->smoothingEnabled = false;  // still in the array, but skipped
    x->writeValue(1.0);
    y->writeValue(-1.0);
    // Written to the target directly to set up a pending glide. If the step ran in spite of the
    // flag, the value would leave 0.
    switchedOff->smoothingTarget.store(1.0f);
    // An integer parameter takes a written value at once even with its smoothing flag set, so 7
    // stands in the control value and no update is reported for it.
    whole->writeValue(7.0);

    Block block(1, 1, 2);
    plugin.processAudioBuffers(block.info);

    const double a = x->smootherGain;
    const double b = x->smootherCoefficient;
    // With target 1 the first step gives a, the second a * 1 + b * a. The parameter with target -1
    // follows the same path with the opposite sign.
    const double x1 = a, x2 = a + b * a;
    expectUpdates(plugin.updates, {{2, static_cast<double>(static_cast<float>(x1)), smoothingFlags(true)},
                                   {3, static_cast<double>(static_cast<float>(-x1)), smoothingFlags(false)},
                                   {2, static_cast<double>(static_cast<float>(x2)), smoothingFlags(true)},
                                   {3, static_cast<double>(static_cast<float>(-x2)), smoothingFlags(false)}});
    // The variable is a double, yet it receives the float-rounded value, because the push reads
    // the control value and not the more precise state of the smoother.
    EXPECT_EQ(boundX, static_cast<double>(static_cast<float>(x2)));
    EXPECT_EQ(resting->controlValue.load(), 0.5f);
    EXPECT_EQ(switchedOff->controlValue.load(), 0.0f);
    EXPECT_EQ(whole->controlValue.load(), 7.0f);
    EXPECT_EQ(plugin.smoothingResults, (std::vector<bool>{true, true}));

    // Once every smoother has settled, a frame reports no change.
    RecordingPlugin quiet;
    quiet.addPluginParameter(smoothed(2, 0.5));
    quiet.initPluginParameterArray();
    EXPECT_FALSE(quiet.doParameterSmoothing());
    EXPECT_TRUE(quiet.updates.empty());
}

TEST(PluginBase, BlockEndPullsOnlyMeterVariables)
{
    RecordingPlugin plugin;
    plugin.updateOutAtBlockEnd = true;
    float level = 0.0f;
    // Bound but not a meter. For such a parameter the data flows only from parameter to variable,
    // so the 0.9 written in the frame must not come back at block end.
    float notMetered = 0.0f;
    PluginParameter* levelMeter = meter(10);
    levelMeter->bindVariable(&level);
    PluginParameter* x = continuous(2, 0.0, 1.0, 0.25);
    x->bindVariable(&notMetered);
    plugin.addPluginParameter(levelMeter);
    plugin.addPluginParameter(x);
    plugin.initPluginParameterArray();

    plugin.onFrame = [&](ProcessFrameInfo&) {
        level = 0.6f;
        notMetered = 0.9f;
    };
    Block block(1, 1, 1);
    plugin.processAudioBuffers(block.info);
    EXPECT_EQ(levelMeter->controlValue.load(), 0.6f);
    EXPECT_EQ(x->controlValue.load(), 0.25f);
}

// --- real-time safety ---

TEST(PluginBase, FrameEngineAllocatesNothingAfterTheFirstBlock)
{
    RecordingPlugin plugin;
    // Recording appends to vectors and builds strings, which would allocate and hide what the
    // engine itself does.
    plugin.record = false;
    plugin.syncAtBlockStart = true;
    plugin.smoothEveryFrame = true;
    plugin.updateOutAtBlockEnd = true;
    double x = 0.0;
    float level = 0.0f;
    PluginParameter* px = smoothed(2, 0.0);
    px->bindVariable(&x);
    PluginParameter* automated = continuous(3, 0.0, 1.0, 0.0, taperLog);
    std::vector<std::optional<double>> points(256);
    // A point in every seventh frame, the last at 252, so a block mixes frames that take
    // automation with frames that smooth. The values stay below 1, as normalised points must.
    for (size_t i = 0; i < points.size(); i += 7)
        points[i] = static_cast<double>(i) / 256.0;
    ScriptedUpdateQueue queue(points);
    automated->setParameterUpdateQueue(&queue);
    PluginParameter* levelMeter = meter(10);
    levelMeter->bindVariable(&level);
    for (PluginParameter* p : {px, automated, levelMeter})
        plugin.addPluginParameter(p);
    plugin.initPluginParameterArray();
    plugin.onFrame = [&level](ProcessFrameInfo& frame) {
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = frame.inputFrame[0] * 0.5f;
        level = frame.inputFrame[0];
    };

    Block block(2, 16, 256);
    block.host.sampleAccurateUpdates = true;
    plugin.processAudioBuffers(block.info);  // the first block may set things up

    // Counting begins here, so blocks, queue, parameters and the frame writer have to be built
    // before this line.
    AllocationWatch watch;
    for (int i = 0; i < 3; ++i) {
        // Each run uses up the points. Without the rewind later runs would find none and the
        // automation path would go untested.
        queue.rewind();
        // The target alternates between 1 and 0, which keeps the smoother moving; a settled one
        // would report nothing and exercise less code.
        px->writeValue(i % 2 ? 0.0 : 1.0);
        plugin.processAudioBuffers(block.info);
        queue.rewind();
        plugin.processSpecialisedFor<16>(block.info);
    }
    // The sub-block engine runs inside the watched stretch too, so it is held to the same rule.
    plugin.processesFrames = false;
    plugin.processAudioBuffers(block.info);
    // Stopped before the checks, so that whatever the assertions allocate is not counted.
    watch.stop();
    EXPECT_EQ(watch.allocations(), 0);
    EXPECT_EQ(watch.deallocations(), 0);
    // Guards the test itself: with no call to the queue, the zero counts would say nothing about
    // automation.
    EXPECT_GT(queue.calls, 0);
    // Input 0 holds 255 in the last frame and half of it is 127.5. Finding it in the last channel
    // shows that whole blocks were processed while the counts stayed at 0.
    EXPECT_EQ(block.out[15][255], 127.5f);
}
