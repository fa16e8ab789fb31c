// VST3Plugin: the one object a VST3 host creates for a product built on the framework, audio
// component and edit controller at once. The product's description (ProductDescription) says
// what it is and makes its core; the adapter knows nothing else of it. It owns the core, the host connector and the GUI connector (with its way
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
#include "PluginBase.h"
#include "PluginHostConnector.h"
#include "ProductDescription.h"
#include "SingleComponentEffect.h"
#include "VST3ControllerConnector.h"
#include "VSTMIDIEventQueue.h"
#include "VSTParamUpdateQueue.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VST3Plugin : public SingleComponentEffect, public IMidiMapping {
public:
    // Makes the core at each initialize; the product's own core unless another (derived) core is
    // wanted, as tests do.
    using CoreFactory = std::function<PluginBase*()>;

    // An instance of `product`; of the module's product (moduleProduct) by default.
    explicit VST3Plugin(CoreFactory makeCore = nullptr);
    VST3Plugin(const ProductDescription& product, CoreFactory makeCore = nullptr);
    ~VST3Plugin() override;

    // The factory's creation function: a new instance of the product `context` points to (a
    // ProductDescription; the module's product when null) as its IAudioProcessor.
    static FUnknown* createInstance(void* context);

    // --- descriptors of the module's product ---
    static const char* getPluginName() { return moduleProduct().pluginName; }
    static const char* getVendorName() { return moduleProduct().vendorName; }
    static const char* getVendorURL() { return moduleProduct().vendorURL; }
    static const char* getVendorEmail() { return moduleProduct().vendorEmail; }
    // "Fx" for an effect, "Instrument|Synth" for a synthesizer.
    static const char* getPluginType() { return moduleProduct().subCategories; }
    // The kinds a core can be (ProductDescription::kind).
    static constexpr uint32 kEffectKind = ProductDescription::kEffect;
    static constexpr uint32 kSynthesizerKind = ProductDescription::kSynthesizer;
    static bool isSynthesizer() { return moduleProduct().kind == kSynthesizerKind; }
    static FUID getFUID() { return classIDOf(moduleProduct()); }
    static FUID classIDOf(const ProductDescription& product);

    // What this instance is.
    const ProductDescription& getProduct() const { return product; }

    // The core and the connectors while initialised, else null (for the editor and for tests).
    PluginBase* getPluginCore() const { return core.get(); }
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

    // What a bus arrangement means to the core (its format and channel count), remembered for
    // the arrangement last seen on each side: the look-ups cost more than a short block.
    struct ArrangementFormat {
        SpeakerArrangement arrangement = ~SpeakerArrangement{0};
        uint32_t format = 0;
        uint32_t channels = 0;
    };
    static const ArrangementFormat& formatOf(ArrangementFormat& remembered, SpeakerArrangement arrangement);

    // True for an instrument, which has no main input.
    bool synthesizer() const { return product.kind == kSynthesizerKind; }
    // Reading a versioned core's blob (VST3PluginState.cpp): all of it or nothing.
    tresult setVersionedState(IBStream* state, bool intoController);

    const ProductDescription& product;
    CoreFactory makeCore;
    ArrangementFormat inputFormat;
    ArrangementFormat outputFormat;
    uint32 latencySamples = 0;
    std::unique_ptr<PluginBase> core;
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
