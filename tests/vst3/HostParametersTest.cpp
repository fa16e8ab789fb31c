// What a host sees of an initialised instance through the VST3 interfaces: the 135 parameters
// with their IDs, titles, units, flags, steps and defaults; conversions and display texts; MIDI
// controller mapping; buses; the interfaces the object answers; the view and text messages.
#include "BundleFixture.h"
#include "HostText.h"
#include "VelmoraParameters.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::toUtf16;
using VST3Host::toUtf8;

namespace {

// Checks a hosted plug-in instance purely through its VST3 interfaces, so the numbers and texts
// here are the contract that hosts and saved projects see. The tests reach the instance through
// the fixture's plugin member, and GoogleTest builds a new fixture object for each test.
// expectedParameters holds the full parameter table, which one test compares index by index, while
// the others address parameters by ID. displayOf turns a display query into a plain string, with a
// marker for a refusal, so that both outcomes can be compared the same way. ASSERT checks guard
// what later lines dereference or index; EXPECT checks let the rest of a test go on.
constexpr ParamID kBypass = kBypassParamID;
constexpr ParamID kScaleGUI = ControlID::kScaleGUI;

// One row of the expected table. Its place in the vector is part of the expectation, since the row
// is compared with the parameter at the same index.
struct ExpectedParameter {
    ParamID id;
    std::string title;
    std::string units;
    int32 flags;
    // 0 means a continuous parameter; otherwise it is the number of states less one, so 5 stands
    // for the six GUI sizes and 1 for on and off.
    int32 stepCount;
    // A value from 0 to 1, not in units: X defaults to 1.0, which is 4 m on its range of -4 to 4,
    // and Y to 0.5, which is 0 m.
    double defaultNormalized;
};

// Builds the table in publishing order: four core parameters at indexes 0 to 3, 128 controller
// proxies at 4 to 131, two more proxies at 132 and 133, and bypass at 134. That adds up to 135, so
// a new parameter changes the counts and may shift the indexes used in the tests.
std::vector<ExpectedParameter> expectedParameters()
{
    // The scale's default of 0.6 is entry 3 of 0 to 5, since 3 / 5 = 0.6. The row must stay at
    // index 3, because the test of the size list fetches it by that index.
    std::vector<ExpectedParameter> expected = {
        {2, "X", "m", ParameterInfo::kCanAutomate, 0, 1.0},
        {3, "Y", "m", ParameterInfo::kCanAutomate, 0, 0.5},
        {6, "NFC", "m", ParameterInfo::kCanAutomate, 0, 0.0},
        {kScaleGUI, "Scale GUI", "", ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 5, 0.6},
    };
    // The MIDI controller proxies are hidden and not automatable: their values are not saved.
    for (int n = 0; n < 128; ++n)
        expected.push_back({static_cast<ParamID>(1000 + n), "midiCC_" + std::to_string(n), "",
                            ParameterInfo::kIsHidden, 0, n == 7 ? 1.0 : 0.0});
    // These two IDs continue the run of proxies, so the mapping test can use 1000 plus the
    // controller number for them as well: VST3 numbers aftertouch 128 and pitch bend 129.
    expected.push_back({1128, "midiAT", "", ParameterInfo::kIsHidden, 0, 0.0});
    expected.push_back({1129, "midiPB", "", ParameterInfo::kIsHidden, 0, 0.0});
    // A step count of 1 makes this a switch, and the kIsBypass flag is how a host recognises it as
    // the plug-in's own bypass.
    expected.push_back({kBypass, "Bypass", "", ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 1, 0.0});
    return expected;
}

// A broken host message: an ID and no attribute list.
class MessageWithoutAttributes : public IMessage {
public:
    virtual ~MessageWithoutAttributes() = default;
    // The same ID as the well-formed messages in the text message test, so that the missing
    // attribute list is what sets this one apart.
    FIDString PLUGIN_API getMessageID() SMTG_OVERRIDE { return "TextMessage"; }
    void PLUGIN_API setMessageID(FIDString) SMTG_OVERRIDE {}
    IAttributeList* PLUGIN_API getAttributes() SMTG_OVERRIDE { return nullptr; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) SMTG_OVERRIDE
    {
        *obj = nullptr;
        // Clearing the pointer before refusing follows the COM rule that a failed query leaves
        // null behind.
        return kNoInterface;
    }
    // The count is a constant and release never deletes, because the object lives on the test's
    // stack and ends with its scope.
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return 1; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return 1; }
};

// Gives the text shown for a normalised value. A refusal comes back as a marker instead of an
// empty string, so a test can tell "no text" from "empty text".
std::string displayOf(IEditController* controller, ParamID id, ParamValue normalized)
{
    // Zero-filled, so the buffer starts out as a terminated, empty string.
    String128 text{};
    if (controller->getParamStringByValue(id, normalized, text) != kResultTrue)
        return "<refused>";
    return toUtf8(text);
}

}  // namespace

using HostParametersTest = HostedInstance;

TEST_F(HostParametersTest, PublishesTheCoreParametersThenProxiesThenBypass)
{
    IEditController* controller = plugin->controller();
    const std::vector<ExpectedParameter> expected = expectedParameters();
    // Both sizes are asserted before the loop: the first shows that nothing extra is published,
    // the second keeps the indexing of the expected table within its bounds.
    ASSERT_EQ(controller->getParameterCount(), 135);
    ASSERT_EQ(expected.size(), 135u);
    for (int32 i = 0; i < 135; ++i) {
        const ExpectedParameter& want = expected[static_cast<size_t>(i)];
        // Made anew and zeroed in each round, so a field the plug-in failed to fill cannot pass
        // with the previous parameter's value.
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultTrue) << i;
        EXPECT_EQ(info.id, want.id) << "index " << i;
        EXPECT_EQ(toUtf8(info.title), want.title) << "index " << i;
        EXPECT_EQ(toUtf8(info.units), want.units) << want.title;
        EXPECT_EQ(toUtf8(info.shortTitle), "") << want.title;
        EXPECT_EQ(info.flags, want.flags) << want.title;
        EXPECT_EQ(info.stepCount, want.stepCount) << want.title;
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, want.defaultNormalized) << want.title;
        // Every parameter belongs to the root unit, which has to be a unit the plug-in really
        // reports; the unit test further down checks that side.
        EXPECT_EQ(info.unitId, kRootUnitId) << want.title;
    }
}

TEST_F(HostParametersTest, RefusesParameterIndexesOutsideTheList)
{
    ParameterInfo info{};
    // -1 and 135 are the nearest indexes outside 0 to 134; the two extreme values would expose a
    // bounds check that looks at one side only or overflows in its arithmetic.
    for (int32 index : {-1, 135, 1 << 30, std::numeric_limits<int32>::min()})
        EXPECT_NE(plugin->controller()->getParameterInfo(index, info), kResultTrue) << index;
}

TEST_F(HostParametersTest, ScaleGUIListsSixSizesAndStartsAtTheCoreSelection)
{
    IEditController* controller = plugin->controller();
    const char* sizes[] = {"tiny", "small", "medium", "normal", "large", "giant"};
    // The divisor must be a floating-point number: integer division would give 0 for the first
    // five indexes. Index 4, for example, asks for 0.8 and must read "large".
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(displayOf(controller, kScaleGUI, index / 5.0), sizes[index]);
    // The host's default is the core's "normal", as is the value it reads first: a host's reset
    // to default leaves the editor at its own size.
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(3, info), kResultTrue);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.6);
    EXPECT_EQ(displayOf(controller, kScaleGUI, info.defaultNormalizedValue), "normal");
    EXPECT_EQ(displayOf(controller, kScaleGUI, controller->getParamNormalized(kScaleGUI)), "normal");
}

TEST_F(HostParametersTest, ConvertsBetweenPlainAndNormalizedValues)
{
    IEditController* controller = plugin->controller();
    struct Case {
        ParamID id;
        double normalized;
        double plain;
    };
    // The plain value is the low end plus the normalised value times the span. For ID 2 that is -4
    // + 0.6875 * 8 = 1.5; for ID 6, which runs from 0 to 4, 0.25 gives 1; for the size list 0.6 *
    // 5 gives entry 3. The proxies and bypass have a range of 0 to 1, so both values are equal.
    const Case cases[] = {
        {2, 0.0, -4.0}, {2, 0.5, 0.0}, {2, 1.0, 4.0}, {2, 0.6875, 1.5},
        // Y rises: normalised 0 is -4 m (right), 1 is +4 m (left).
        {3, 0.0, -4.0}, {3, 0.5, 0.0}, {3, 1.0, 4.0}, {3, 0.75, 2.0},
        {6, 0.25, 1.0}, {kScaleGUI, 0.6, 3.0}, {kScaleGUI, 1.0, 5.0}, {1007, 0.5, 0.5}, {kBypass, 1.0, 1.0},
    };
    // Each row is checked in both directions, so the two conversions must be inverses of each
    // other at these points. The small tolerance allows for rounding, as 0.6 has no exact binary
    // form.
    for (const Case& c : cases) {
        EXPECT_NEAR(controller->normalizedParamToPlain(c.id, c.normalized), c.plain, 1e-12)
            << "id " << c.id << " at " << c.normalized;
        EXPECT_NEAR(controller->plainParamToNormalized(c.id, c.plain), c.normalized, 1e-12)
            << "id " << c.id << " from " << c.plain;
    }
}

TEST_F(HostParametersTest, ShowsAndReadsDisplayTexts)
{
    IEditController* controller = plugin->controller();
    EXPECT_EQ(displayOf(controller, 2, 0.5), "0.00");
    EXPECT_EQ(displayOf(controller, 2, 0.6875), "1.50");
    EXPECT_EQ(displayOf(controller, 3, 0.0), "-4.00");
    EXPECT_EQ(displayOf(controller, 3, 1.0), "4.00");
    EXPECT_EQ(displayOf(controller, 6, 1.0), "4.00");
    EXPECT_EQ(displayOf(controller, kBypass, 0.0), "Off");
    EXPECT_EQ(displayOf(controller, kBypass, 1.0), "On");

    // Text a user might type and the normalised value it must give. " -2.0 m" shows that a leading
    // space and a trailing unit are accepted: (-2 + 4) / 8 = 0.25. "9" lies above the 4 m end and
    // becomes 1.0. List entries are matched by name, so "large", entry 4 of 0 to 5, gives 0.8.
    struct Entry {
        ParamID id;
        const char* text;
        double normalized;
    };
    // Typed values are kept inside the range.
    for (const Entry& entry : {Entry{2, "1.5", 0.6875}, Entry{2, " -2.0 m", 0.25}, Entry{2, "9", 1.0},
                               Entry{3, "-4", 0.0}, Entry{3, "0", 0.5}, Entry{3, "9", 1.0}, Entry{3, "-9", 0.0},
                               Entry{6, "2", 0.5}, Entry{kScaleGUI, "large", 0.8}, Entry{kScaleGUI, "tiny", 0.0}}) {
        // The interface takes a pointer to non-const characters, so the text needs a writable
        // string of its own.
        std::u16string text = toUtf16(entry.text);
        // Starts outside 0 to 1, so a call that reports success without writing a value fails the
        // comparison below.
        ParamValue value = -1.0;
        ASSERT_EQ(controller->getParamValueByString(entry.id, reinterpret_cast<TChar*>(&text[0]), value),
                  kResultTrue)
            << entry.text;
        EXPECT_NEAR(value, entry.normalized, 1e-12) << entry.text;
    }
}

TEST_F(HostParametersTest, DisplayQueriesSurviveAnyValueOrText)
{
    IEditController* controller = plugin->controller();
    // List entries are indexed by the value: out-of-range values show the nearest end.
    EXPECT_EQ(displayOf(controller, kScaleGUI, -3.0), "tiny");
    // 7.0 is a normalised value, not an entry number, so it counts as 1.0 and shows the last
    // entry.
    EXPECT_EQ(displayOf(controller, kScaleGUI, 7.0), "giant");
    EXPECT_EQ(displayOf(controller, 2, 1e300), "4.00");
    // NaN has no nearest end to fall back on, so it gets no text at all, unlike 1e300 above.
    EXPECT_EQ(displayOf(controller, 2, std::nan("")), "<refused>");
    EXPECT_EQ(displayOf(controller, 424242, 0.5), "<refused>");
    EXPECT_NE(controller->getParamStringByValue(2, 0.5, nullptr), kResultTrue);

    std::u16string unpaired = u"1.5";
    // A high surrogate with no partner makes the string invalid UTF-16. The whole text must be
    // refused, although it begins with a readable number and other trailing text, such as a unit,
    // is accepted.
    unpaired += static_cast<char16_t>(0xD800);
    std::u16string noNumber = u"left";
    // Some number parsers, strtod among them, read "nan" as a valid number; here it must not
    // become a parameter value.
    std::u16string notANumber = u"nan";
    std::u16string unknownEntry = u"huge";
    struct Text {
        ParamID id;
        std::u16string* text;
    };
    for (const Text& t : {Text{2, &unpaired}, Text{2, &noNumber}, Text{2, &notANumber}, Text{kScaleGUI, &unknownEntry},
                          Text{424242, &noNumber}}) {
        // A refused text must leave the caller's variable alone, so it starts at a value that is
        // checked again after the call.
        ParamValue value = 0.25;
        EXPECT_NE(controller->getParamValueByString(t.id, reinterpret_cast<TChar*>(&(*t.text)[0]), value),
                  kResultTrue)
            << toUtf8(reinterpret_cast<const char16*>(t.text->c_str()));
        EXPECT_EQ(value, 0.25);
    }
    ParamValue value = 0.25;
    EXPECT_NE(controller->getParamValueByString(2, nullptr, value), kResultTrue);
}

TEST_F(HostParametersTest, AnswersAnyDoubleWithAFiniteValueOfTheRange)
{
    // Every parameter, whatever double a host passes: the conversions give a finite value inside
    // the range, the text is that of the nearest end (no text for NaN), and the stored value
    // stays within 0 and 1. The list parameter indexes its entries with the value, where a NaN
    // or a huge value would be undefined behaviour (the sanitizer build's run shows it).
    IEditController* controller = plugin->controller();
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN, infinities and huge values this holds two near misses, 1.5 and -0.5, and the
    // smallest positive double, which lies inside the range and must pass through the conversions
    // like any other valid value.
    const double values[] = {std::nan(""), inf, -inf, 1e300, -1e300, std::numeric_limits<double>::max(), 1.5, -0.5,
                             std::numeric_limits<double>::denorm_min()};
    for (int32 index = 0; index < controller->getParameterCount(); ++index) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultTrue);
        const ParamID id = info.id;
        // The range is taken from the controller itself, so the loop works for every kind of
        // parameter without a table; the conversion test above pins the actual numbers for some of
        // them.
        const double start = controller->normalizedParamToPlain(id, 0.0);
        const double end = controller->normalizedParamToPlain(id, 1.0);
        // Ordered here, so the checks below hold whichever way a range runs.
        const double low = std::min(start, end), high = std::max(start, end);
        for (const double value : values) {
            const double plain = controller->normalizedParamToPlain(id, value);
            EXPECT_TRUE(std::isfinite(plain) && plain >= low && plain <= high)
                << toUtf8(info.title) << " normalizedParamToPlain(" << value << ") = " << plain;
            const double normalized = controller->plainParamToNormalized(id, value);
            // No separate test for finiteness is needed: comparisons with NaN are false and an
            // infinity lies outside 0 to 1, so either one fails.
            EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0)
                << toUtf8(info.title) << " plainParamToNormalized(" << value << ") = " << normalized;
            // For NaN the comparison is false and gives 0.0, but that is never used, because the
            // NaN branch comes first. 1.5 must show the text of 1.0, and -0.5 that of 0.0.
            const double nearestEnd = value > 0.5 ? 1.0 : 0.0;
            if (std::isnan(value)) {
                EXPECT_EQ(displayOf(controller, id, value), "<refused>") << toUtf8(info.title);
            } else if (value < 0.0 || value > 1.0) {
                EXPECT_EQ(displayOf(controller, id, value), displayOf(controller, id, nearestEnd))
                    << toUtf8(info.title) << " at " << value;
            }
            // The result is left unchecked because it differs by value: NaN is refused while 1.5
            // is accepted and limited. What counts here is that the stored value is in range
            // either way.
            controller->setParamNormalized(id, value);
            const double kept = controller->getParamNormalized(id);
            EXPECT_TRUE(kept >= 0.0 && kept <= 1.0) << toUtf8(info.title) << " set to " << value << ": " << kept;
        }
    }
}

TEST_F(HostParametersTest, SetsControllerValuesAsTheHostSendsThem)
{
    IEditController* controller = plugin->controller();
    EXPECT_EQ(controller->setParamNormalized(2, 0.5), kResultTrue);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(2), 0.5);
    EXPECT_EQ(displayOf(controller, 2, controller->getParamNormalized(2)), "0.00");

    // 0.2 * 5 = 1, the second entry, so the value that was set reads back as "small".
    EXPECT_EQ(controller->setParamNormalized(kScaleGUI, 0.2), kResultTrue);
    EXPECT_EQ(displayOf(controller, kScaleGUI, controller->getParamNormalized(kScaleGUI)), "small");

    // Values beyond the range are kept at its ends; a value that is no number is refused.
    EXPECT_EQ(controller->setParamNormalized(3, 1.5), kResultTrue);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(3), 1.0);
    // Sent after the value has settled at 1.0, so the next line shows that a refusal keeps the
    // previous value.
    EXPECT_NE(controller->setParamNormalized(3, std::nan("")), kResultTrue);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(3), 1.0);

    EXPECT_NE(controller->setParamNormalized(424242, 0.5), kResultTrue);
    // No edit is reported back: the host made these changes itself.
    EXPECT_TRUE(componentHandler.edits.empty());
}

// The parameter ID is 1000 plus the controller number, whatever the channel: all 16 channels share
// one set of proxies.
TEST_F(HostParametersTest, MapsMIDIControllersOfBusZeroOnEveryChannel)
{
    IPtr<IMidiMapping> mapping = plugin->query<IMidiMapping>();
    ASSERT_TRUE(mapping);
    for (int16 channel = 0; channel < 16; ++channel) {
        for (CtrlNumber controller : {0, 7, 64, 127, 128, 129}) {
            // 0 is not a proxy ID, so an assignment that reports success without writing the ID is
            // noticed.
            ParamID id = 0;
            EXPECT_EQ(mapping->getMidiControllerAssignment(0, channel, controller, id), kResultTrue);
            EXPECT_EQ(id, 1000u + static_cast<ParamID>(controller)) << "channel " << channel;
        }
    }
    // A refusal still writes the ID, and what it writes depends on the reason: 0 for an unknown
    // controller on bus 0, kNoParamId for any other bus listed here.
    struct Refused {
        int32 bus;
        CtrlNumber controller;
        ParamID idAfter;
    };
    for (const Refused& r : {Refused{0, 130, 0}, Refused{0, -1, 0}, Refused{0, 32767, 0}, Refused{1, 7, kNoParamId},
                             Refused{-1, 7, kNoParamId}}) {
        // Neither of the two expected results, so both cases prove that the output was written.
        ParamID id = 12345;
        EXPECT_EQ(mapping->getMidiControllerAssignment(r.bus, 0, r.controller, id), kResultFalse)
            << "bus " << r.bus << " controller " << r.controller;
        EXPECT_EQ(id, r.idAfter) << "bus " << r.bus << " controller " << r.controller;
    }
}

TEST_F(HostParametersTest, OffersAMonoInputAThirdOrderOutputAndAnEventInput)
{
    IComponent* component = plugin->component();
    struct Bus {
        MediaType type;
        BusDirection direction;
        const char* name;
        int32 channels;
    };
    // Third-order ambisonics needs (3 + 1) * (3 + 1) = 16 channels. The event input's 16 are MIDI
    // channels, the same 16 the controller mapping is tested on.
    for (const Bus& bus : {Bus{kAudio, kInput, "Mono Input", 1}, Bus{kAudio, kOutput, "Amb Output", 16},
                           Bus{kEvent, kInput, "Event Input", 16}}) {
        ASSERT_EQ(component->getBusCount(bus.type, bus.direction), 1) << bus.name;
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(bus.type, bus.direction, 0, info), kResultTrue) << bus.name;
        EXPECT_EQ(toUtf8(info.name), bus.name);
        EXPECT_EQ(info.channelCount, bus.channels) << bus.name;
        EXPECT_EQ(info.busType, kMain) << bus.name;
        EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive)) << bus.name;
    }
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);
    BusInfo info{};
    EXPECT_NE(component->getBusInfo(kAudio, kInput, 1, info), kResultTrue);
    EXPECT_NE(component->getBusInfo(kAudio, kOutput, -1, info), kResultTrue);

    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plugin->processor()->getBusArrangement(kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kMono);
    ASSERT_EQ(plugin->processor()->getBusArrangement(kOutput, 0, arrangement), kResultTrue);
    // The channel count alone does not fix the order of the channels; the arrangement does, and
    // ACN is the order a host must assume when it routes the 16 outputs.
    EXPECT_EQ(arrangement, SpeakerArr::kAmbi3rdOrderACN);
    EXPECT_NE(plugin->processor()->getBusArrangement(kOutput, 1, arrangement), kResultTrue);
}

TEST_F(HostParametersTest, AnswersItsInterfacesAndNoOthers)
{
    // Component and controller are one object here, which is why the queries below find the
    // interfaces of both on the same instance.
    EXPECT_TRUE(plugin->isSingleComponent());
    EXPECT_TRUE(plugin->query<IComponent>());
    EXPECT_TRUE(plugin->query<IAudioProcessor>());
    EXPECT_TRUE(plugin->query<IEditController>());
    EXPECT_TRUE(plugin->query<IEditController2>());
    EXPECT_TRUE(plugin->query<IUnitInfo>());
    EXPECT_TRUE(plugin->query<IMidiMapping>());
    EXPECT_TRUE(plugin->query<IConnectionPoint>());
    EXPECT_TRUE(plugin->query<IPluginBase>());
    EXPECT_TRUE(plugin->query<IDependent>());
    IPtr<IProcessContextRequirements> requirements = plugin->query<IProcessContextRequirements>();
    ASSERT_TRUE(requirements);
    // Tempo is the one thing the plug-in asks for in the process context, so a host may leave out
    // the rest. Code that starts to use another field has to request it here too.
    EXPECT_EQ(requirements->getProcessContextRequirements(),
              static_cast<uint32>(IProcessContextRequirements::kNeedTempo));
    // The view is a separate object obtained from createView, not another interface of this one.
    EXPECT_FALSE(plugin->query<IPlugView>());

    // Starts as a non-null pointer, so the null check below proves that the failed query cleared
    // it.
    void* object = reinterpret_cast<void*>(1);
    const TUID unknownInterface = INLINE_UID(0x12345678, 0x9ABCDEF0, 0x12345678, 0x9ABCDEF0);
    EXPECT_EQ(plugin->component()->queryInterface(unknownInterface, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(plugin->component()->queryInterface(IComponent::iid, nullptr), kResultOk);
}

TEST_F(HostParametersTest, ReportsTheRootUnitItsParametersNameAndNoPrograms)
{
    IPtr<IUnitInfo> units = plugin->query<IUnitInfo>();
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), kResultTrue);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(toUtf8(unit.name), "Root");
    EXPECT_EQ(unit.programListId, kNoProgramListId);
    for (int32 index : {1, -1})
        EXPECT_NE(units->getUnitInfo(index, unit), kResultTrue) << index;
    EXPECT_EQ(units->getProgramListCount(), 0);
    String128 name{};
    // With no program lists any list ID is unknown, and the query must say so with kResultFalse.
    EXPECT_EQ(units->getProgramName(0x20003, 0, name), kResultFalse);
}

TEST_F(HostParametersTest, ReportsNoLatencyOrTail)
{
    EXPECT_EQ(plugin->processor()->getLatencySamples(), 0u);
    EXPECT_EQ(plugin->processor()->getTailSamples(), kNoTail);
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample32), kResultTrue);
    // Only 32-bit processing is offered, so a host has to convert its buffers if it works in
    // doubles.
    EXPECT_EQ(plugin->processor()->canProcessSampleSize(kSample64), kResultFalse);
}

TEST_F(HostParametersTest, HasOneViewNamedEditor)
{
    // createView hands its reference to the caller, and owned takes it over without adding
    // another, so the view is released when the test ends.
    IPtr<IPlugView> editor = owned(plugin->controller()->createView("editor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    // The name must match exactly, including case: "Editor" gets no view.
    for (const char* name : {"Editor", "", "parameters"})
        EXPECT_EQ(plugin->controller()->createView(name), nullptr) << name;
    EXPECT_EQ(plugin->controller()->createView(nullptr), nullptr);
}

TEST_F(HostParametersTest, TakesTextMessagesAndChangesNothing)
{
    IPtr<IConnectionPoint> connection = plugin->query<IConnectionPoint>();
    ASSERT_TRUE(connection);
    // Read before any message is sent; the parameter table gives 1.0 as its default, so the last
    // text below, if it were carried out as a command, would show up as a change to 0.0.
    const ParamValue before = plugin->controller()->getParamNormalized(2);
    for (const char* text : {"hello", "", "setParamNormalized 2 0.0"}) {
        IPtr<IMessage> message = owned(new Steinberg::Vst::HostMessage());
        message->setMessageID("TextMessage");
        std::u16string wide = toUtf16(text);
        message->getAttributes()->setString("Text", reinterpret_cast<const TChar*>(wide.c_str()));
        EXPECT_EQ(connection->notify(message), kResultOk) << text;
    }
    EXPECT_EQ(plugin->controller()->getParameterCount(), 135);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(2), before);
    // Null and a message without attributes must both be turned down with an error, not
    // dereferenced.
    EXPECT_NE(connection->notify(nullptr), kResultOk);
    MessageWithoutAttributes broken;
    EXPECT_NE(connection->notify(&broken), kResultOk);
}
