// MonitorCore: Velmora Monitor, the headphone monitor of an Ambisonic mix. Its main input is a
// horizontal first-, second- or third-order mix (ACN, SN3D: 4, 9 or 16 channels; the channels a
// horizontal mix leaves at zero are not read, so height is not reproduced), its output the two
// ears. The sectoral channels are turned by "Yaw" (the listener's head turning left for positive
// angles, so the scene turns right), scaled by "Gain", and rendered through the headphone
// decoder of the chosen HRTF set (BinauralConvolver, FilterSet), with or without the
// diffuse-field equaliser. Gain and Yaw glide (one-pole, kGlideMs); a new set or equaliser
// setting is cross-faded. The output lags the input by kLatency samples, reported to the host.
// The state keeps the parameters and the set's file (a versioned blob, trailer = the path).
//
// Owned by the host adapter, one per instance. processAudioBuffers runs on the audio thread and
// neither allocates, locks nor waits; the HRTF sets are built by the HrtfLoader's thread and, on
// reset (processing stopped), on the main thread. requestHrtfSet, hrtfStatus and the state
// trailer calls belong to the main thread.
#pragma once

#include "BinauralConvolver.h"
#include "HrtfLoader.h"
#include "PluginBase.h"
#include "GUIInterfaces.h"
#include "ReservedIDs.h"
#include "SPSCQueue.h"

#include <cstdint>
#include <string>

namespace MonitorControlID {
constexpr int32_t kGain = 1;
constexpr int32_t kYaw = 2;
constexpr int32_t kEqualiser = 3;
constexpr int32_t kScaleGUI = kScaleGUITag;
// The output meters: each ear's peak and RMS level of the last block, linear.
constexpr int32_t kLeftPeak = 10;
constexpr int32_t kRightPeak = 11;
constexpr int32_t kLeftRMS = 12;
constexpr int32_t kRightRMS = 13;
}  // namespace MonitorControlID

class MonitorCore : public PluginBase {
public:
    static constexpr uint32_t kLatency = VelmoraMonitor::BinauralConvolver::kLatency + VelmoraMonitor::kFilterDelay;
    static constexpr double kGlideMs = 20.0;
    // The state's version word ('VMon' and layout 1).
    static constexpr uint64_t kStateVersion = 0x566d6f6e00000001ull;

    MonitorCore();
    ~MonitorCore() override;

    bool processAudioFrame(ProcessFrameInfo& processFrameInfo) override;
    bool processAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool updatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo& paramInfo) override;
    bool updatePluginParameterNormalized(int32_t controlID, double normalizedValue,
                                         ParameterUpdateInfo& paramInfo) override;
    bool postUpdatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo& paramInfo) override;
    bool preProcessAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool postProcessAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool reset(ResetInfo& resetInfo) override;
    bool initialize(PluginInfo& pluginInfo) override;
    bool acceptsInputChannelCount(uint32_t channels) const override;
    // The editor's views (UI thread): the set's name and the button that chooses another, and
    // the timer that keeps the name up to date.
    bool processMessage(MessageInfo& messageInfo) override;
    // The meters as the editor shows them: the loudest peak and RMS of the blocks since its last
    // timer tick (UI thread).
    bool readMeterForEditor(int32_t controlID, double& normalizedValue) const override;

    // The custom view names of the editor's set label and chooser button.
    static constexpr const char* kSetNameView = "Korvo_DynamicLabel_HrtfSet";
    static constexpr const char* kSetChooserView = "Korvo_FileChooser_HrtfSet";

    std::string saveStateTrailer() const override;
    bool loadStateTrailer(const std::string& trailer) override;

    // Main thread: plays the set of `path` once it is built (empty: the default set); a set that
    // cannot be used keeps the old one, and hrtfStatus says why.
    void requestHrtfSet(const std::string& path);
    // The set playing or loading, and what went wrong last.
    std::string hrtfStatus() const { return loader.status(); }
    // The file the state names (empty: the default set).
    std::string hrtfPath() const { return loader.savedPath(); }
    const std::string& defaultHrtfPath() const { return loader.defaultPath(); }
    // Main thread, for tests: waits until the loader is idle.
    void waitForHrtfLoader() { loader.waitIdle(); }

private:
    // The order a block of `channels` input channels carries.
    static int orderOfChannels(uint32_t channels);
    // Takes a finished set, asks the convolver for the bank wanted, and retires what no longer plays.
    void chooseBank(int order, bool equalised);
    void retireReplacedSet(int order, bool equalised);
    // `frames` (<= kChunk) frames of the sectoral channels, turned and scaled, into `sectoral`.
    void prepareInput(const ProcessBufferInfo& info, uint32_t offset, int frames);
    // The block's peak and RMS of each ear into the meters.
    void meterOutput(const float* left, const float* right, uint32_t frames);

    static constexpr int kChunk = 256;

    VelmoraMonitor::HrtfLoader loader;
    VelmoraMonitor::BinauralConvolver convolver;
    VelmoraMonitor::FilterSet* playing = nullptr;  // audio thread's (main thread's while stopped)
    VelmoraMonitor::FilterSet* pending = nullptr;  // taken from the loader, fading in
    double glideCoefficient = 1.0;
    double gain = 1.0;        // linear, gliding towards the parameter
    double yaw = 0.0;         // radians, gliding towards the parameter along the shorter way
    alignas(32) float sectoral[VelmoraMonitor::kSectoralChannels][kChunk] = {};
    alignas(32) float spareLeft[kChunk] = {};
    alignas(32) float spareRight[kChunk] = {};
    // The bypass: W, delayed by kLatency, to both ears, faded in and out over kBypassFadeFrames.
    static constexpr int kBypassFadeFrames = 1024;
    float bypassLine[kLatency] = {};
    uint32_t bypassAt = 0;
    alignas(32) float delayedW[kChunk] = {};
    float bypassMix = 0.0f;  // 0 decoded, 1 bypassed
    bool freshStart = true;  // no block has run since the last reset
    // The editor's set label (a CustomViewController, UI thread) and the status it shows.
    ICustomView* setNameView = nullptr;
    // Each block's levels, from the audio thread to the editor's timer.
    struct BlockLevels {
        float peak[2];
        float rms[2];
    };
    SPSCQueue<BlockLevels> levels{512};
    float editorPeak[2] = {0.0f, 0.0f};
    float editorRMS[2] = {0.0f, 0.0f};
    unsigned shownStatus = 0;
    bool statusShown = false;
};
