// Which VST3 parameter each kind of core parameter becomes, with what identity, flags, range,
// default and precision; the MIDI proxies and bypass; the preset selector and program list of a
// core with presets; and how the core's 8-bit names reach the host's UTF-16 fields.
#include "HostText.h"
#include "ParameterPublication.h"
#include "PeakParameter.h"
#include "TaperParameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Korvo;
using VST3Host::toUtf8;

namespace {

// Each test builds a core parameter, or a core with presets, by hand, passes it to one of the make
// functions and reads the outcome back through the VST3 objects' own getters. The raw pointer a
// make function returns goes into owned(), which takes over its reference without adding one, so
// the object is released with the IPtr. Flags are compared for equality, so an extra flag fails a
// test as surely as a missing one. Titles, units and display texts are converted to UTF-8 before
// comparison, except where the UTF-16 units themselves are the point.
IPtr<Parameter> publish(const PluginParameter& parameter) { return owned(makeHostParameter(parameter)); }

// Takes a normalized value, not a plain one; the zeroed buffer keeps the text terminated even if
// toString writes nothing.
std::string textOf(const Parameter& parameter, ParamValue normalized)
{
    String128 text{};
    parameter.toString(normalized, text);
    return toUtf8(text);
}

// A core that exists only for its preset list: the processing and update overrides just return
// true.
class PresetCore : public PluginBase {
public:
    explicit PresetCore(int presets)
    {
        // Index and name count from zero together, so three presets run from "Preset 0" to "Preset
        // 2".
        for (int i = 0; i < presets; ++i)
            addPreset(new PresetInfo(static_cast<uint32_t>(i), ("Preset " + std::to_string(i)).c_str()));
    }
    bool processAudioFrame(ProcessFrameInfo&) override { return true; }
    bool updatePluginParameter(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool updatePluginParameterNormalized(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool postUpdatePluginParameter(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool preProcessAudioBuffers(ProcessBufferInfo&) override { return true; }
    bool postProcessAudioBuffers(ProcessBufferInfo&) override { return true; }
};

}  // namespace

TEST(ParameterPublication, ChoosesTheClassByTypeAndTaper)
{
    struct Case {
        const char* what;
        controlVariableType type;
        taper curve;
        const char* className;
    };
    // With a linear taper the three numeric types share one class, and an int with a curve still
    // follows its curve. The value 9 matches none of the tapers listed here and must fall back to
    // linear.
    const Case cases[] = {
        {"float linear", ctFloat, taperLinear, "LinearParameter"},
        {"double linear", ctDouble, taperLinear, "LinearParameter"},
        {"int linear", ctInt, taperLinear, "LinearParameter"},
        {"double log", ctDouble, taperLog, "LogParameter"},
        {"float anti-log", ctFloat, taperAntiLog, "AntiLogParameter"},
        {"int volt/octave", ctInt, taperVoltOctave, "VoltOctaveParameter"},
        {"unknown taper", ctDouble, static_cast<taper>(9), "LinearParameter"},
    };
    for (const Case& c : cases) {
        PluginParameter core(17, "Cutoff", "Hz", c.type, 20.0, 20000.0, 1000.0, c.curve, 3);
        IPtr<Parameter> host = publish(core);
        ASSERT_TRUE(host) << c.what;
        // Compares the characters of the class name, since equal literals from different object
        // files may have different addresses.
        EXPECT_STREQ(host->isA(), c.className) << c.what;
        EXPECT_TRUE(host->isTypeOf("Parameter")) << c.what;
        const ParameterInfo& info = host->getInfo();
        EXPECT_EQ(info.id, 17u) << c.what;
        EXPECT_EQ(toUtf8(info.title), "Cutoff") << c.what;
        EXPECT_EQ(toUtf8(info.units), "Hz") << c.what;
        EXPECT_EQ(toUtf8(info.shortTitle), "") << c.what;
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate) << c.what;
        // Zero steps means continuous, for ints too; an int differs only in the precision checked
        // below.
        EXPECT_EQ(info.stepCount, 0) << c.what;
        EXPECT_EQ(info.unitId, kRootUnitId) << c.what;
        // An int shows no decimals, although the core parameter asks for 3.
        EXPECT_EQ(host->getPrecision(), c.type == ctInt ? 0 : 3) << c.what;
        EXPECT_DOUBLE_EQ(host->toPlain(0.0), 20.0) << c.what;
        // The top end gets a tolerance of 0.01 in 20000, which leaves room for rounding in the
        // curved tapers.
        EXPECT_NEAR(host->toPlain(1.0), 20000.0, 0.01) << c.what;
        // The default sits where the parameter's own curve puts the core's default.
        EXPECT_EQ(info.defaultNormalizedValue, host->toNormalized(1000.0)) << c.what;
        EXPECT_EQ(host->getNormalized(), info.defaultNormalizedValue) << c.what;
    }
}

TEST(ParameterPublication, MetersBecomeReadOnlyPeakParameters)
{
    for (controlVariableType type : {ctMeter, ctDisplayOnly}) {
        PluginParameter core(40, "Level", "dB", type, 0.0, 1.0, 0.5);
        IPtr<Parameter> host = publish(core);
        ASSERT_TRUE(host);
        EXPECT_STREQ(host->isA(), "PeakParameter") << type;
        EXPECT_EQ(host->getInfo().flags, ParameterInfo::kIsReadOnly) << type;
        EXPECT_EQ(host->getInfo().id, 40u) << type;
        EXPECT_EQ(toUtf8(host->getInfo().title), "Level") << type;
        // The core's "dB" is not passed on.
        EXPECT_EQ(toUtf8(host->getInfo().units), "") << type;
        // A meter starts at zero, not at the core's default of 0.5.
        EXPECT_EQ(host->getNormalized(), 0.0) << type;
    }
}

TEST(ParameterPublication, StringListsListTheirEntriesWithTheCoresDefault)
{
    PluginParameter core(0x20005, "Scale GUI", "tiny,small,medium,normal,large,giant", std::string("medium"));
    // Selects entry 3, "normal", so that the current value and the default, entry 2, can be told
    // apart; it must come before publish() for the new parameter to start there.
    core.writeValue(3.0);
    IPtr<Parameter> host = publish(core);
    ASSERT_TRUE(host);
    EXPECT_STREQ(host->isA(), "StringListParameter");
    const ParameterInfo& info = host->getInfo();
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
    // Six entries make five steps.
    EXPECT_EQ(info.stepCount, 5);
    EXPECT_EQ(toUtf8(info.units), "");
    // The host's default is the core's default entry, whatever the current selection.
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.4);
    EXPECT_EQ(textOf(*host, info.defaultNormalizedValue), "medium");
    // The current value starts at the core's selection.
    EXPECT_EQ(textOf(*host, host->getNormalized()), "normal");
    EXPECT_DOUBLE_EQ(host->toPlain(host->getNormalized()), 3.0);

    PluginParameter empty(12, "Nothing", std::vector<std::string>{}, std::string());
    IPtr<Parameter> emptyHost = publish(empty);
    ASSERT_TRUE(emptyHost);
    // The step count is the number of entries less one, so an empty list gives -1, and code that
    // uses it must expect a negative value.
    EXPECT_EQ(emptyHost->getInfo().stepCount, -1);
}

TEST(ParameterPublication, WidensNamesByteByByteAndKeeps127Characters)
{
    const std::string longName(300, 'n');
    // The hex escape ends at the "s", which is no hex digit; a letter from a to f there would be
    // read into the escape.
    PluginParameter core(5, longName.c_str(), "\xB5s", ctDouble, 0.0, 1.0, 0.0);
    IPtr<Parameter> host = publish(core);
    ASSERT_TRUE(host);
    // A String128 holds 128 units including the terminator, which leaves 127 of the 300
    // characters.
    EXPECT_EQ(toUtf8(host->getInfo().title), std::string(127, 'n'));
    // The byte must widen as unsigned; sign extension of a negative char would give 0xFFB5.
    EXPECT_EQ(host->getInfo().units[0], 0xB5);
    EXPECT_EQ(host->getInfo().units[1], u's');
    EXPECT_EQ(host->getInfo().units[2], 0);
}

TEST(ParameterPublication, MakesTheMIDIProxiesAndBypass)
{
    struct Case {
        int32 number;
        const char* title;
        double defaultValue;
    };
    // Of these six only number 7 starts at 1.0; 128 and 129 follow the controllers and have titles
    // without a number.
    for (const Case& c : {Case{0, "midiCC_0", 0.0}, Case{7, "midiCC_7", 1.0}, Case{10, "midiCC_10", 0.0},
                          Case{127, "midiCC_127", 0.0}, Case{128, "midiAT", 0.0}, Case{129, "midiPB", 0.0}}) {
        IPtr<Parameter> proxy = owned(makeMIDIProxyParameter(c.number));
        const ParameterInfo& info = proxy->getInfo();
        // The number is an offset from 1000, so 7 becomes 1007 and 129 becomes 1129.
        EXPECT_EQ(info.id, static_cast<ParamID>(1000 + c.number));
        EXPECT_EQ(toUtf8(info.title), c.title);
        EXPECT_EQ(toUtf8(info.units), "");
        EXPECT_EQ(info.flags, ParameterInfo::kIsHidden) << c.title;
        EXPECT_EQ(info.stepCount, 0) << c.title;
        EXPECT_EQ(info.defaultNormalizedValue, c.defaultValue) << c.title;
        EXPECT_EQ(proxy->getNormalized(), c.defaultValue) << c.title;
        EXPECT_EQ(proxy->toPlain(0.25), 0.25) << c.title;
    }
    IPtr<Parameter> bypass = owned(makeBypassParameter());
    EXPECT_EQ(bypass->getInfo().id, 0x20000u);
    EXPECT_EQ(toUtf8(bypass->getInfo().title), "Bypass");
    // 65537 is kCanAutomate (1) plus kIsBypass (1 << 16).
    EXPECT_EQ(bypass->getInfo().flags, 65537);
    EXPECT_EQ(bypass->getInfo().stepCount, 1);
    EXPECT_EQ(bypass->getInfo().defaultNormalizedValue, 0.0);
}

TEST(ParameterPublication, PresetsGetASelectorAndAProgramList)
{
    PresetCore none(0);
    // Without presets both functions return null, so a caller has to check before using the
    // result.
    EXPECT_EQ(makePresetSelector(none), nullptr);
    EXPECT_EQ(makeFactoryProgramList(none), nullptr);

    PresetCore three(3);
    IPtr<StringListParameter> selector = owned(makePresetSelector(three));
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->getInfo().id, 0x70727374u);
    EXPECT_EQ(toUtf8(selector->getInfo().title), "MyPresets");
    EXPECT_EQ(selector->getInfo().flags, ParameterInfo::kIsProgramChange);
    EXPECT_EQ(selector->getInfo().stepCount, 2);
    // With three entries 0.5 * 3 = 1.5 is cut down to index 1.
    EXPECT_EQ(textOf(*selector, 0.5), "Preset 1");

    IPtr<ProgramList> list = owned(makeFactoryProgramList(three));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getID(), 0x20003);
    EXPECT_EQ(toUtf8(list->getName()), "Factory Presets");
    EXPECT_EQ(list->getCount(), 3);
    String128 name{};
    // Program indices start at zero, so 2 is the last of three; the name is worth reading only
    // once the call has succeeded.
    ASSERT_EQ(list->getProgramName(2, name), kResultTrue);
    EXPECT_EQ(toUtf8(name), "Preset 2");
}
