// VST3Plugin: the one object a VST3 host creates for Velmora, audio component and edit controller
// at once. It owns the core (PluginCore), the host connector and the GUI connector (with its way
// back to this controller) from initialize to terminate, publishes the core's parameters to the
// host in one root unit (plus the MIDI controller proxies, bypass and, for a core with presets,
// the preset selector with its program list), hands every controller edit to the core at once,
// maps MIDI controllers onto the proxies and makes the editor view.
//
// Threads: the host's audio thread calls process (VST3PluginAudio.cpp); the main thread calls
// everything else, bus negotiation and set-up only while processing is stopped. What both sides
// touch is atomic: the core's parameter values and the bypass flag.
#pragma once

#include "GUIPluginConnector.h"
#include "PluginCore.h"
#include "PluginHostConnector.h"
#include "SingleComponentEffect.h"
#include "VST3ControllerConnector.h"
#include "VSTMIDIEventQueue.h"
#include "VSTParamUpdateQueue.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VST3Plugin : public SingleComponentEffect, public IMidiMapping {
public:
    // Makes the core at each initialize; the product's own PluginCore unless another (derived)
    // core is wanted, as tests do.
    using CoreFactory = PluginCore* (*)();

    explicit VST3Plugin(CoreFactory makeCore = nullptr);
    ~VST3Plugin() override;

    // The factory's creation function: a new instance as its IAudioProcessor.
    static FUnknown* createInstance(void* context);

    // --- descriptors, from the core's identity ---
    static const char* getPluginName() { return PluginCore::getPluginName(); }
    static const char* getVendorName() { return PluginCore::getVendorName(); }
    static const char* getVendorURL() { return PluginCore::getVendorURL(); }
    static const char* getVendorEmail() { return PluginCore::getVendorEmail(); }
    // "Fx" for an effect, "Instrument|Synth" for a synthesizer.
    static const char* getPluginType();
    // The kinds a core can be (PluginCore::getPluginType).
    static constexpr uint32 kEffectKind = 0;
    static constexpr uint32 kSynthesizerKind = 1;
    static bool isSynthesizer() { return PluginCore::getPluginType() == kSynthesizerKind; }
    static FUID getFUID();

    // The core and the connectors while initialised, else null (for the editor and for tests).
    PluginCore* getPluginCore() const { return core.get(); }
    GUIPluginConnector* getGUIConnector() const { return guiConnector.get(); }
    PluginHostConnector* getHostConnector() const { return hostConnector.get(); }

    // --- FUnknown / FObject ---
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    REFCOUNT_METHODS(SingleComponentEffect)
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) SMTG_OVERRIDE;
    OBJ_METHODS(VST3Plugin, SingleComponentEffect)

    tresult receiveText(const char8* text) SMTG_OVERRIDE;

    // --- IPluginBase ---
    tresult PLUGIN_API initialize(FUnknown* context) SMTG_OVERRIDE;
    tresult PLUGIN_API terminate() SMTG_OVERRIDE;

    // --- IEditController ---
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) SMTG_OVERRIDE;
    IPlugView* PLUGIN_API createView(FIDString name) SMTG_OVERRIDE;

    // --- IUnitInfo ---
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) SMTG_OVERRIDE;

    // --- state: one blob for component and controller (VST3PluginState.cpp) ---
    tresult PLUGIN_API getState(IBStream* state) SMTG_OVERRIDE;
    tresult PLUGIN_API setState(IBStream* state) SMTG_OVERRIDE;
    tresult PLUGIN_API setComponentState(IBStream* state) SMTG_OVERRIDE;
    // Sets a controller parameter from a plain value; kResultFalse for an unknown ID.
    tresult setParamNormalizedFromFile(ParamID tag, ParamValue plainValue);

    // --- IAudioProcessor: buses (VST3PluginBuses.cpp) ---
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) SMTG_OVERRIDE;

    // --- IComponent / IAudioProcessor: processing (VST3PluginAudio.cpp) ---
    tresult PLUGIN_API setActive(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) SMTG_OVERRIDE;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    tresult PLUGIN_API setProcessing(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;
    uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE;
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return latencySamples; }

    // Applies the block's parameter changes to the core; true when a core parameter changed.
    bool doControlUpdate(ProcessData& data);
    // Queues the MIDI event of a proxy parameter's new value; true when one was queued.
    bool issueMIDICCProxyMessage(ParamID id, ParamValue value);
    // Fills the transport fields of `hostInfo` from the block's process context.
    void updateHostInfo(ProcessData& data, HostInfo* hostInfo);
    // Reports the core's meters (or zeros) to the host's output parameter changes.
    void updateMeters(ProcessData& data, bool forceOff);

    bool isBypassed() const { return bypassOn.load(std::memory_order_relaxed); }

    // --- IMidiMapping ---
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                   ParamID& id) SMTG_OVERRIDE;

private:
    void addDefaultBuses();
    void publishParameters();
    void createUpdateQueues();
    tresult loadPreset(ParamValue selectorValue);
    void resetCore();
    // Bypass: the main input to the main output; returns the silence flags of what it wrote.
    uint64 passThrough(ProcessData& data, uint32_t inputChannels, uint32_t outputChannels);
    // Sets the output bus's silence flags after a block.
    void reportSilence(ProcessData& data, const ProcessBufferInfo& info);

    CoreFactory makeCore;
    uint32 latencySamples = 0;
    std::unique_ptr<PluginCore> core;
    std::unique_ptr<VST3ControllerConnector> controllerConnector;
    std::unique_ptr<GUIPluginConnector> guiConnector;
    std::unique_ptr<PluginHostConnector> hostConnector;
    std::unique_ptr<VSTMIDIEventQueue> midiQueue;
    // Written by the audio thread (automation) and the main thread (state loading).
    std::atomic<bool> bypassOn{false};
    bool sidechainWanted = false;
    uint32 updateGranularity = 1;
    bool sampleAccurate = false;
    // Sample-accurate automation only: one queue per core parameter, in the core's order, and
    // the same queues by parameter ID for the control update.
    std::vector<std::unique_ptr<VSTParamUpdateQueue>> updateQueues;
    std::map<int32_t, VSTParamUpdateQueue*> updateQueueByID;
    // The folder that holds the bundle; the core keeps a pointer to it while it lives.
    std::string bundleFolderPath;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
