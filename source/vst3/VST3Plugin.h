// VST3Plugin: the one object a VST3 host creates for Velmora, audio component and edit controller
// at once. It owns the core (PluginCore) and the host connector from initialize to terminate,
// publishes the core's parameters to the host (plus the MIDI controller proxies, bypass and,
// for a core with presets, the preset selector with its program list), hands every controller
// edit to the core at once, and maps MIDI controllers onto the proxies.
//
// Threads: the host's main thread calls everything here. setParamNormalized writes the core's
// parameter values, which are atomic, while the audio thread may be processing.
#pragma once

#include "PluginCore.h"
#include "PluginHostConnector.h"
#include "SingleComponentEffect.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <memory>
#include <string>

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
    static FUID getFUID();

    // The core while initialised, else null (for the editor and for tests).
    PluginCore* getPluginCore() const { return core.get(); }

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

    // --- IAudioProcessor ---
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return latencySamples; }

    // --- IMidiMapping ---
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                   ParamID& id) SMTG_OVERRIDE;

private:
    void addDefaultBuses();
    void publishParameters();
    tresult loadPreset(ParamValue selectorValue);

    CoreFactory makeCore;
    uint32 latencySamples = 0;
    std::unique_ptr<PluginCore> core;
    std::unique_ptr<PluginHostConnector> hostConnector;
    bool bypassOn = false;
    bool sidechainWanted = false;
    uint32 updateGranularity = 1;
    bool sampleAccurate = false;
    // The folder that holds the bundle; the core keeps a pointer to it while it lives.
    std::string bundleFolderPath;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
