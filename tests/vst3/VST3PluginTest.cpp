// VST3Plugin in-process, where the core behind the host interface can be seen: controller edits
// reaching the core, presets loaded through the selector, program names, program-list change
// notices, the host connector, the update handler, and a core of the effect's identity.
#include "ComponentHandler.h"
#include "HostText.h"
#include "PluginHostConnector.h"
#include "PluginCore.h"
#include "ReservedIDs.h"
#include "VST3Plugin.h"
#include "VST3UpdateHandler.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Korvo;
using VST3Host::toUtf8;

namespace {

// The product's core with three presets: the second names no values.
class PresetCore : public PluginCore {
public:
    // The number given to a preset matches its place in the list, and the tests use it as the
    // program index. The values are plain, not normalized: -3.0 on X's range of -4..4 later reads
    // back as 0.125. No preset here mentions NFC.
    PresetCore()
    {
        auto* slow = new PresetInfo(0, "Front");
        slow->presetParameters = {{ControlID::kX, 0.0}, {ControlID::kY, 2.0}, {ControlID::kScaleGUI, 1.0}};
        addPreset(slow);
        addPreset(new PresetInfo(1, "Empty"));
        auto* back = new PresetInfo(2, "Back left");
        back->presetParameters = {{ControlID::kX, -3.0}, {ControlID::kY, -1.0}};
        addPreset(back);
    }
};

PluginCore* makePresetCore() { return new PresetCore(); }

// Each test gets an initialized plugin with a recording component handler attached, so one edit
// can be followed in three places: the controller through getParamNormalized, the core through
// coreValue, and the host through the handler's lists. Audio processing is not set up. Tests that
// need presets call start again with another factory.
class InitializedPlugin : public ::testing::Test {
protected:
    // With a null factory the plugin makes its own core, which has no presets.
    void SetUp() override { start(nullptr); }
    void TearDown() override
    {
        // Plugin is null before the first start and after a test that has shut the plugin down
        // itself, so both cases pass through here without a second terminate.
        if (plugin) {
            plugin->terminate();
            plugin = nullptr;
        }
    }

    void start(VST3Plugin::CoreFactory makeCore)
    {
        // SetUp has already started a plugin when a test calls start, so the old one is terminated
        // before it is replaced. Core and parameter pointers taken from it earlier must not be
        // used afterwards.
        TearDown();
        plugin = owned(new VST3Plugin(makeCore));
        ASSERT_EQ(plugin->initialize(&host), kResultOk);
        plugin->setComponentHandler(&handler);
        // A borrowed pointer: it is good until the plugin is terminated or started anew.
        core = static_cast<PluginCore*>(plugin->getPluginCore());
        ASSERT_NE(core, nullptr);
    }

    // The value the core takes on: a smoothed parameter (NFC) glides towards its target.
    double coreValue(int32 id) const
    {
        const PluginParameter* parameter = core->getPluginParameterByID(id);
        // A missing parameter gives NaN, which equals nothing, so a comparison with the expected
        // value fails instead of matching by chance.
        return parameter ? parameter->readTargetValue() : std::nan("");
    }

    // Host and handler are declared before plugin, so they are destroyed after it and outlive the
    // plugin's use of them.
    Steinberg::Vst::HostApplication host;
    VST3Host::RecordingComponentHandler handler;
    IPtr<VST3Plugin> plugin;
    PluginCore* core = nullptr;
};

// A stand-in for the editor's binding record of one parameter.
struct RecordingReceiver {
    // VST3UpdateHandler is a template over its receiver, so this type has to offer the same names:
    // parameter.controlID to choose the parameter and updateFromNormalized to take the value.
    struct {
        int32 controlID = 0;
    } parameter;
    std::vector<float> received;
    void updateFromNormalized(float value, void* sender)
    {
        EXPECT_EQ(sender, nullptr);
        received.push_back(value);
    }
};

}  // namespace

TEST_F(InitializedPlugin, ControllerEditsReachTheCoreAsPlainValues)
{
    struct Case {
        ParamID id;
        ParamValue normalized;
        double plain;
    };
    using namespace ControlID;
    // X and Y run from -4 to 4, so 0.5 is -4 + 8 * 0.5 = 0. NFC runs from 0 to 4, which makes 0.25
    // equal to 1. Scale GUI runs from 0 to 5, which makes 0.8 equal to 4.
    for (const Case& c : {Case{kX, 0.5, 0.0}, Case{kX, 1.0, 4.0}, Case{kY, 0.0, -4.0}, Case{kY, 1.0, 4.0},
                          Case{kNFC, 0.25, 1.0}, Case{kScaleGUI, 0.8, 4.0}, Case{kScaleGUI, 0.0, 0.0}}) {
        EXPECT_EQ(plugin->setParamNormalized(c.id, c.normalized), kResultTrue);
        EXPECT_DOUBLE_EQ(plugin->getParamNormalized(c.id), c.normalized) << c.id;
        EXPECT_DOUBLE_EQ(coreValue(static_cast<int32>(c.id)), c.plain) << c.id << " at " << c.normalized;
    }
}

TEST_F(InitializedPlugin, CoreAndControllerAgreeOnValuesBeyondTheRange)
{
    EXPECT_EQ(plugin->setParamNormalized(2, 1.5), kResultTrue);
    // Both sides have to clamp alike: 1.5 is kept as 1.0 by the controller and becomes 4.0 in the
    // core. If just one of them clamped, they would drift apart.
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 1.0);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 4.0);
    EXPECT_EQ(plugin->setParamNormalized(3, -2.0), kResultTrue);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kY), -4.0);
    // No number: nothing changes anywhere.
    EXPECT_NE(plugin->setParamNormalized(3, std::nan("")), kResultTrue);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kY), -4.0);
    // The 0.0 left by the clamped -2.0 is still there, matching the -4.0 in the core.
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(3), 0.0);
}

TEST_F(InitializedPlugin, ProxiesAndBypassLeaveTheCoreAlone)
{
    // Read before the edits, so the comparison below shows that neither the proxy nor the bypass
    // reached X.
    const double x = coreValue(ControlID::kX);
    EXPECT_EQ(plugin->setParamNormalized(1007, 0.3), kResultTrue);
    EXPECT_EQ(plugin->setParamNormalized(kBypassParamID, 1.0), kResultTrue);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(1007), 0.3);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), x);
    // The core starts at the controller's values.
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 4.0);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kScaleGUI), 3.0);
}

TEST_F(InitializedPlugin, WithoutPresetsThereIsNoSelector)
{
    EXPECT_EQ(plugin->getParameterObject(kPresetSelectorParamID), nullptr);
    // Without presets the selector is not registered, so setting its ID is refused like that of an
    // unknown parameter.
    EXPECT_EQ(plugin->setParamNormalized(kPresetSelectorParamID, 0.0), kResultFalse);
    String128 name{};
    EXPECT_EQ(plugin->getProgramName(kFactoryProgramListID, 0, name), kResultFalse);
    EXPECT_EQ(plugin->getProgramListCount(), 0);
    // The root unit its parameters name is there all the same, without a program list.
    ASSERT_EQ(plugin->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(plugin->getUnitInfo(0, unit), kResultTrue);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.programListId, kNoProgramListId);
}

TEST_F(InitializedPlugin, PresetCoresPublishASelectorProgramListAndRootUnit)
{
    start(&makePresetCore);
    EXPECT_EQ(plugin->getParameterCount(), 136);
    ParameterInfo last{};
    // Indexes start at 0, so 135 is the last of the 136 parameters; the selector is added behind
    // the others.
    ASSERT_EQ(plugin->getParameterInfo(135, last), kResultTrue);
    EXPECT_EQ(last.id, kPresetSelectorParamID);

    ASSERT_EQ(plugin->getProgramListCount(), 1);
    ProgramListInfo list{};
    ASSERT_EQ(plugin->getProgramListInfo(0, list), kResultTrue);
    EXPECT_EQ(list.id, kFactoryProgramListID);
    EXPECT_EQ(toUtf8(list.name), "Factory Presets");
    EXPECT_EQ(list.programCount, 3);

    ASSERT_EQ(plugin->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(plugin->getUnitInfo(0, unit), kResultTrue);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(toUtf8(unit.name), "Root");
    EXPECT_EQ(unit.programListId, kFactoryProgramListID);
    // The root unit is the sole one, so index 1 is already past the end.
    EXPECT_NE(plugin->getUnitInfo(1, unit), kResultTrue);
}

TEST_F(InitializedPlugin, NamesProgramsOfTheFactoryList)
{
    start(&makePresetCore);
    const char* names[] = {"Front", "Empty", "Back left"};
    for (int32 i = 0; i < 3; ++i) {
        String128 name{};
        ASSERT_EQ(plugin->getProgramName(kFactoryProgramListID, i, name), kResultOk);
        EXPECT_EQ(toUtf8(name), names[i]);
    }
    String128 name{};
    // One step below the list, one step past its three entries, and far beyond it.
    for (int32 index : {-1, 3, 1000})
        EXPECT_EQ(plugin->getProgramName(kFactoryProgramListID, index, name), kResultFalse) << index;
    // A valid index does not help when the list ID is not the factory one.
    EXPECT_EQ(plugin->getProgramName(0x20004, 0, name), kResultFalse);
    // The host's buffer is checked too: null is refused rather than written to.
    EXPECT_EQ(plugin->getProgramName(kFactoryProgramListID, 0, nullptr), kResultFalse);
}

TEST_F(InitializedPlugin, TheSelectorLoadsAPresetIntoCoreAndController)
{
    start(&makePresetCore);
    Parameter* selector = plugin->getParameterObject(kPresetSelectorParamID);
    ASSERT_NE(selector, nullptr);
    // Kept to show later that the selector works as a trigger: loading a preset leaves its own
    // value where it was.
    const ParamValue selectorBefore = selector->getNormalized();

    // The selector's own toNormalized turns program index 2 into a normalized value, so the test
    // need not know how the programs are spaced.
    EXPECT_EQ(plugin->setParamNormalized(kPresetSelectorParamID, selector->toNormalized(2)), kResultTrue);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), -3.0);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kY), -1.0);
    // The controller holds the preset's plain values converted to its own scale: (-3 + 4) / 8 =
    // 0.125 for X and (-1 + 4) / 8 = 0.375 for Y.
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.125);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(3), 0.375);
    EXPECT_EQ(selector->getNormalized(), selectorBefore);

    EXPECT_EQ(plugin->setParamNormalized(kPresetSelectorParamID, 0.0), kResultTrue);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 0.0);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kScaleGUI), 1.0);
    // 1.0 on the 0..5 range is 1 / 5 = 0.2.
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(ControlID::kScaleGUI), 0.2);

    // A preset without values changes nothing.
    EXPECT_EQ(plugin->setParamNormalized(kPresetSelectorParamID, selector->toNormalized(1)), kResultFalse);
    // X keeps the 0.0 that "Front" gave it.
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 0.0);
}

TEST_F(InitializedPlugin, ProgramListChangesReachTheHostsUnitHandler)
{
    start(&makePresetCore);
    ProgramList* list = plugin->getProgramList(kFactoryProgramListID);
    ASSERT_NE(list, nullptr);
    // Sends the notice by the normal route, from the list to its dependents, so this also shows
    // that the plugin listens to its own list.
    list->changed();
    ASSERT_EQ(handler.programListChanges.size(), 1u);
    EXPECT_EQ(handler.programListChanges[0].listId, kFactoryProgramListID);
    // The notice speaks of the list as a whole and singles out no program.
    EXPECT_EQ(handler.programListChanges[0].programIndex, kAllProgramInvalid);

    // Other objects' changes are no program-list change.
    IPtr<Unit> unit = owned(new Unit(STR16("Other"), 5));
    // Update is called directly here, with an object that is not a program list and then with
    // none. Neither may reach the handler, so the count stays at 1.
    plugin->update(unit->unknownCast(), IDependent::kChanged);
    plugin->update(nullptr, IDependent::kChanged);
    EXPECT_EQ(handler.programListChanges.size(), 1u);
}

TEST_F(InitializedPlugin, TheHostConnectorAppliesParameterMessages)
{
    PluginHostConnector connector(plugin);
    ::HostMessage message;
    message.hostMessage = 0;
    // The message carries plain values: X at 2.0 becomes (2 + 4) / 8 = 0.75 and Y at -2.0 becomes
    // 0.25. The unknown third ID must be passed over without spoiling the other two.
    message.guiParameters = {{ControlID::kX, 2.0}, {ControlID::kY, -2.0}, {424242, 1.0}};
    connector.sendHostMessage(message);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.75);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(3), 0.25);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 2.0);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kY), -2.0);
    // Values set by a message are not reported as user edits, so the host sees no begin, perform
    // or end.
    EXPECT_TRUE(handler.edits.empty());

    // With another message number the same kind of list is ignored: X stays at 2.0 instead of
    // going to -4.0.
    message.hostMessage = 1;
    message.guiParameters = {{ControlID::kX, -4.0}};
    connector.sendHostMessage(message);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), 2.0);
}

TEST_F(InitializedPlugin, UpdateHandlersForwardEveryChangeOfTheirParameter)
{
    RecordingReceiver receiver;
    receiver.parameter.controlID = ControlID::kX;
    Parameter* x = plugin->getParameterObject(2);
    ASSERT_NE(x, nullptr);
    // The forwarder keeps pointers to the receiver and the controller. The receiver is declared
    // first, so it outlives the forwarder.
    IPtr<VST3UpdateHandler<RecordingReceiver>> forwarder =
        owned(new VST3UpdateHandler<RecordingReceiver>(&receiver, plugin.get()));
    // From here a change of X calls the forwarder's update, whichever path the change took.
    x->addDependent(forwarder);

    plugin->setParamNormalized(2, 0.25);
    PluginHostConnector connector(plugin);
    ::HostMessage message;
    message.guiParameters = {{ControlID::kX, 0.0}};
    connector.sendHostMessage(message);
    plugin->setParamNormalized(3, 0.25);  // another parameter
    // The direct edit gives 0.25, and the message's plain 0.0 arrives as (0 + 4) / 8 = 0.5. The
    // edit of parameter 3 adds nothing.
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0], 0.25f);
    EXPECT_EQ(receiver.received[1], 0.5f);

    // The notice sent ahead of a change is not forwarded; otherwise the receiver would get a value
    // twice.
    forwarder->update(x->unknownCast(), IDependent::kWillChange);
    EXPECT_EQ(receiver.received.size(), 2u);
    // Without a receiver there is nowhere to send the value, and without a controller, as in the
    // next one, nothing to read it from. In both cases update has to return quietly.
    VST3UpdateHandler<RecordingReceiver> unbound(nullptr, plugin.get());
    unbound.update(x->unknownCast(), IDependent::kChanged);
    VST3UpdateHandler<RecordingReceiver> noController(&receiver, nullptr);
    noController.update(x->unknownCast(), IDependent::kChanged);
    EXPECT_EQ(receiver.received.size(), 2u);

    // The parameter belongs to the plugin and lives on until TearDown, while the forwarder and
    // receiver go at the end of this test, so the link is removed first.
    x->removeDependent(forwarder);
}

// The GUI connector that initialize makes: a control change reaches the core, the controller and
// the host, with the gesture around it; reads come from the controller; an ID the controller does
// not have is kept from the host.
TEST_F(InitializedPlugin, TheGUIConnectorReachesCoreControllerAndHost)
{
    GUIPluginConnector* connector = plugin->getGUIConnector();
    ASSERT_NE(connector, nullptr);
    connector->beginParameterEdit(ControlID::kX);
    // The GUI passes both forms of the same value, plain -2.0 and normalized 0.25, since (-2 + 4)
    // / 8 = 0.25. The core is checked against the first, the controller and host against the
    // second.
    connector->setParameterFromGUI(ControlID::kX, -2.0, 0.25);
    connector->endParameterEdit(ControlID::kX);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(2), 0.25);
    EXPECT_DOUBLE_EQ(coreValue(ControlID::kX), -2.0);
    // The order matters to a host, which records automation between begin and end: exactly one
    // perform has to lie between the two.
    ASSERT_EQ(handler.edits.size(), 3u);
    EXPECT_EQ(handler.edits[0].kind, VST3Host::RecordingComponentHandler::Edit::kBegin);
    EXPECT_EQ(handler.edits[1].kind, VST3Host::RecordingComponentHandler::Edit::kPerform);
    EXPECT_EQ(handler.edits[1].id, 2u);
    EXPECT_DOUBLE_EQ(handler.edits[1].value, 0.25);
    EXPECT_EQ(handler.edits[2].kind, VST3Host::RecordingComponentHandler::Edit::kEnd);

    plugin->setParamNormalized(ControlID::kScaleGUI, 0.8);
    EXPECT_DOUBLE_EQ(connector->getParameterNormalized(ControlID::kScaleGUI), 0.8);
    EXPECT_DOUBLE_EQ(connector->getParameterActual(ControlID::kScaleGUI), 4.0) << "\"large\", list index 4";
    EXPECT_DOUBLE_EQ(connector->getParameterActual(ControlID::kX), -2.0);

    // Emptied so that the check below sees just what the unknown ID causes.
    handler.edits.clear();
    connector->beginParameterEdit(4242);
    connector->setParameterFromGUI(4242, 1.0, 1.0);
    connector->endParameterEdit(4242);
    EXPECT_TRUE(handler.edits.empty()) << "the host hears of no parameter it was never shown";
    // An unknown ID reads as 0.0 instead of failing.
    EXPECT_EQ(connector->getParameterNormalized(4242), 0.0);

    plugin->terminate();
    EXPECT_EQ(plugin->getGUIConnector(), nullptr);
    // TearDown skips a null plugin, so terminate is not called a second time. The connector
    // pointer is no longer valid either.
    plugin = nullptr;
}

TEST_F(InitializedPlugin, DescribesTheClassFromTheCoreIdentity)
{
    EXPECT_STREQ(VST3Plugin::getPluginName(), "Velmora");
    EXPECT_STREQ(VST3Plugin::getVendorName(), "Quillon");
    EXPECT_STREQ(VST3Plugin::getPluginType(), "Fx");
    // The braced form is 38 characters long, so with its terminator it fits into 40.
    char registry[40] = {};
    VST3Plugin::getFUID().toRegistryString(registry);
    EXPECT_STREQ(registry, "{5D0E8A13-94C6-3F27-B81D-6A2F09C4E3B5}");
    EXPECT_TRUE(plugin->isTypeOf("VST3Plugin"));
    for (const char* base :
         {"SingleComponentEffect", "EditControllerEx1", "EditController", "ComponentBase", "FObject"})
        EXPECT_TRUE(plugin->isTypeOf(base, true)) << base;
    // With false, the question concerns the plugin's own class alone, so a base class name that
    // was accepted above is refused here.
    EXPECT_FALSE(plugin->isTypeOf("EditController", false));
}

TEST(VST3PluginLifetime, ADestroyedUnterminatedInstanceReleasesItsCore)
{
    // Checked by the sanitizer build's leak check.
    IPtr<VST3Plugin> plugin = owned(new VST3Plugin());
    // No host context is given, which initialize has to accept. Terminate is left out on purpose,
    // so the release has to come from the destructor when the IPtr lets go.
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    // Makes sure that there is a core to release; without one the leak check would pass for the
    // wrong reason.
    ASSERT_NE(plugin->getPluginCore(), nullptr);
}
