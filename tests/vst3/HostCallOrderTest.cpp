// The instance under the call orders hosts and test tools really use: terminate and initialize
// again on the same object, calls out of order (terminate first, initialize twice, queries after
// terminate), several instances at once, and a host that releases without terminating.
#include "BundleFixture.h"
#include "HostText.h"
#include "VelmoraParameters.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::HostedPlugin;
using VST3Host::toUtf8;

namespace {

// Everything a host reads from an initialised instance before it processes, as one text, so
// that two rounds can be compared whole.
std::string describe(HostedPlugin& plugin)
{
    // Result codes are dropped here, except for the MIDI mapping's below, so the text relies on
    // each struct and string starting zeroed inside its loop: a call that fails without writing
    // prints zeros or an empty string, not the values of the item before it.
    std::ostringstream out;
    IEditController* controller = plugin.controller();
    out << "parameters " << controller->getParameterCount() << "\n";
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        controller->getParameterInfo(i, info);
        String128 text{};
        // Formatting the current value brings the plug-in's own value-to-text conversion into the
        // comparison, not just the number.
        controller->getParamStringByValue(info.id, controller->getParamNormalized(info.id), text);
        out << info.id << " " << toUtf8(info.title) << " [" << toUtf8(info.units) << "] flags " << info.flags
            << " steps " << info.stepCount << " default " << info.defaultNormalizedValue << " value "
            << controller->getParamNormalized(info.id) << " '" << toUtf8(text) << "'\n";
    }
    // All four type and direction pairs print their count, even when it is 0, so a bus list that
    // vanishes or doubles changes the text.
    for (MediaType type : {static_cast<MediaType>(kAudio), static_cast<MediaType>(kEvent)}) {
        for (BusDirection direction : {static_cast<BusDirection>(kInput), static_cast<BusDirection>(kOutput)}) {
            const int32 count = plugin.component()->getBusCount(type, direction);
            out << "buses " << type << "/" << direction << ": " << count << "\n";
            for (int32 i = 0; i < count; ++i) {
                BusInfo info{};
                plugin.component()->getBusInfo(type, direction, i, info);
                out << "  " << toUtf8(info.name) << " channels " << info.channelCount << " flags " << info.flags
                    << "\n";
            }
        }
    }
    SpeakerArrangement in = 0;
    SpeakerArrangement outArrangement = 0;
    plugin.processor()->getBusArrangement(kInput, 0, in);
    plugin.processor()->getBusArrangement(kOutput, 0, outArrangement);
    out << "arrangements " << in << " " << outArrangement << "\n";
    // An instance that does not offer the interface adds no lines here, which still differs from
    // the text of one that does.
    if (IPtr<IMidiMapping> mapping = plugin.query<IMidiMapping>()) {
        // 0 and 7 are ordinary controllers, 129 is pitch bend, and 130 equals kCountCtrlNumber,
        // the first number past the range.
        for (CtrlNumber number : {0, 7, 129, 130}) {
            // The id starts at 0 for each number, so a refused call cannot show the id of the
            // previous one. Printing it in the same statement as the call needs C++17, where the
            // operands of << are evaluated from left to right.
            ParamID id = 0;
            out << "cc " << number << " -> " << mapping->getMidiControllerAssignment(0, 0, number, id) << " " << id
                << "\n";
        }
    }
    return out.str();
}

}  // namespace

using HostCallOrderTest = HostedInstance;

TEST_F(HostCallOrderTest, EachTerminateInitializeRoundGivesTheFirstRoundsInstance)
{
    const std::string first = describe(*plugin);
    // Parameter 2 takes 0, 0.125, 0.25, 0.375 and 0.5 over the five rounds. An untouched instance
    // reads 1.0 there, so each of these would show up in the next description.
    for (int round = 0; round < 5; ++round) {
        // Leave the round changed, so that a round carrying anything over would show.
        plugin->controller()->setParamNormalized(2, 0.125 * round);
        plugin->controller()->setParamNormalized(ControlID::kScaleGUI, 1.0);
        plugin->shutDown();
        // Stopping here matters: unless the object is back in the created stage, the next
        // initialize would not test a fresh round.
        ASSERT_EQ(plugin->stage(), HostedPlugin::Stage::kCreated);
        ASSERT_TRUE(plugin->initialize(&hostApplication, &componentHandler)) << "round " << round;
        // The comparison is with the first round, not the previous one, so a small drift from
        // round to round cannot slip through.
        EXPECT_EQ(describe(*plugin), first) << "round " << round;
    }
}

TEST_F(HostCallOrderTest, RoundsThroughProcessingSetupAlsoComeBackTheSame)
{
    const std::string first = describe(*plugin);
    for (int round = 0; round < 3; ++round) {
        // The sample rate differs each time: 44100, 48100, then 52100.
        ASSERT_TRUE(plugin->setupProcessing(44100.0 + round * 4000.0, 256));
        ASSERT_TRUE(plugin->setActive(true));
        // The instance is still active at this point, so the shutdown starts from there and the
        // next initialize has to succeed after it.
        plugin->shutDown();
        ASSERT_TRUE(plugin->initialize(&hostApplication, &componentHandler));
        EXPECT_EQ(describe(*plugin), first) << "round " << round;
    }
}

TEST_F(HostCallOrderTest, ASecondInitializeIsRefusedAndPublishesNothingTwice)
{
    const std::string first = describe(*plugin);
    EXPECT_NE(plugin->component()->initialize(&hostApplication), kResultOk);
    // A host without an application context passes null: that must not pass the check.
    EXPECT_NE(plugin->component()->initialize(nullptr), kResultOk);
    // A second registration that was refused too late would show here as a higher parameter or bus
    // count.
    EXPECT_EQ(describe(*plugin), first);
}

TEST_F(HostCallOrderTest, InitializeWithoutAHostContextWorksOnce)
{
    // Passing false yields an instance that has not been initialised, so the test can make that
    // call itself.
    auto instance = makeInstance(false);
    ASSERT_TRUE(instance);
    ASSERT_EQ(instance->component()->initialize(nullptr), kResultOk);
    EXPECT_NE(instance->component()->initialize(nullptr), kResultOk);
    EXPECT_EQ(instance->controller()->getParameterCount(), 135);
    EXPECT_EQ(instance->component()->getBusCount(kEvent, kInput), 1);
    // The component was initialised directly, so it is terminated directly as well.
    EXPECT_EQ(instance->component()->terminate(), kResultOk);
}

TEST_F(HostCallOrderTest, TerminateBeforeInitializeIsHarmless)
{
    auto instance = makeInstance(false);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->component()->terminate(), kResultOk);
    EXPECT_EQ(instance->component()->terminate(), kResultOk);
    // The two early terminates must not use the object up: it still has to initialise and then
    // match the fixture's untouched instance.
    ASSERT_TRUE(instance->initialize(&hostApplication, &componentHandler));
    EXPECT_EQ(describe(*instance), describe(*plugin));
}

TEST_F(HostCallOrderTest, QueriesBeforeInitializeAndAfterTerminateGetEmptyAnswers)
{
    auto fresh = makeInstance(false);
    ASSERT_TRUE(fresh);
    plugin->terminate();
    // One instance was never initialised and the other has been terminated; both must give the
    // same answers.
    for (HostedPlugin* instance : {fresh.get(), plugin.get()}) {
        IEditController* controller = instance->controller();
        EXPECT_EQ(controller->getParameterCount(), 0);
        ParameterInfo info{};
        EXPECT_NE(controller->getParameterInfo(0, info), kResultTrue);
        EXPECT_NE(controller->setParamNormalized(2, 0.5), kResultTrue);
        // An initialised instance starts with 1.0 here, so 0.0 is the empty answer and not the
        // parameter's default.
        EXPECT_EQ(controller->getParamNormalized(2), 0.0);
        String128 text{};
        EXPECT_NE(controller->getParamStringByValue(2, 0.5, text), kResultTrue);
        EXPECT_EQ(controller->createView("editor"), nullptr);
        EXPECT_EQ(instance->component()->getBusCount(kAudio, kOutput), 0);
        BusInfo bus{};
        EXPECT_NE(instance->component()->getBusInfo(kAudio, kOutput, 0, bus), kResultTrue);
        SpeakerArrangement arrangement = 0;
        EXPECT_NE(instance->processor()->getBusArrangement(kOutput, 0, arrangement), kResultTrue);
        IPtr<IMidiMapping> mapping = instance->query<IMidiMapping>();
        ASSERT_TRUE(mapping);
        // 77 is a marker: the refused call must leave the caller's id as it was, not clear it.
        ParamID id = 77;
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
        EXPECT_EQ(id, 77u);
        IPtr<IUnitInfo> units = instance->query<IUnitInfo>();
        ASSERT_TRUE(units);
        UnitInfo unit{};
        EXPECT_NE(units->getUnitInfo(0, unit), kResultTrue);
        EXPECT_EQ(instance->processor()->getLatencySamples(), 0u);
    }
}

TEST_F(HostCallOrderTest, InstancesKeepTheirOwnValues)
{
    auto second = makeInstance();
    auto third = makeInstance();
    ASSERT_TRUE(second && third);
    plugin->controller()->setParamNormalized(2, 0.25);
    second->controller()->setParamNormalized(2, 0.75);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(2), 0.25);
    EXPECT_DOUBLE_EQ(second->controller()->getParamNormalized(2), 0.75);
    // The third instance is never written to, so it shows whether a value set on either of the
    // others leaks across.
    EXPECT_DOUBLE_EQ(third->controller()->getParamNormalized(2), 1.0);
    // Destroying one instance while two live on must not take down anything they share; their
    // parameter lists have to stay complete.
    second.reset();
    EXPECT_EQ(plugin->controller()->getParameterCount(), 135);
    EXPECT_EQ(third->controller()->getParameterCount(), 135);
}

TEST_F(HostCallOrderTest, ReleasingWithoutTerminateLeavesNothingBehind)
{
    // The sanitizer build's leak check sees anything an instance dropped this way keeps.
    void* object = nullptr;
    PClassInfo info;
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    ASSERT_EQ(module->factory()->createInstance(info.cid, IComponent::iid, &object), kResultOk);
    // The cast from void* is valid because createInstance was asked for IComponent::iid, so the
    // pointer it stored is an IComponent.
    auto* component = static_cast<IComponent*>(object);
    ASSERT_EQ(component->initialize(&hostApplication), kResultOk);
    // createInstance hands over one reference. A count of 0 shows that initialize left no extra
    // reference to the component, so this release destroys it, and the pointer must not be used
    // afterwards.
    EXPECT_EQ(component->release(), 0u);
}
