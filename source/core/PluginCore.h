// PluginCore: the Velmora encoder. One mono input is multiplied by up to sixteen de-zippered
// gains and written as first-, second- or third-order Ambisonics (ACN, SN3D, horizontal plane)
// from the source position given by the parameters X and Y.
//
// Owned by the host adapter, one per plug-in instance. processAudioBuffers (inherited) and the
// hooks it calls run on the audio thread; reset and initialize while processing is stopped;
// parameter values arrive through the parameters' atomic fields and are read only at block start.
#pragma once

#include "AmbisonicCoefficients.h"
#include "BlockEncoder.h"
#include "DeZipperBank.h"
#include "PluginBase.h"
#include "PluginIdentity.h"
#include "ReservedIDs.h"
#include "VelmoraParameters.h"

#include <cstdint>

class PluginCore : public PluginBase {
public:
    PluginCore();

    bool processAudioFrame(ProcessFrameInfo& processFrameInfo) final;
    bool processAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool updatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo& paramInfo) override;
    bool updatePluginParameterNormalized(int32_t controlID, double normalizedValue,
                                         ParameterUpdateInfo& paramInfo) override;
    bool postUpdatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo& paramInfo) final;
    bool preProcessAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool postProcessAudioBuffers(ProcessBufferInfo& processInfo) override;
    bool reset(ResetInfo& resetInfo) override;
    bool initialize(PluginInfo& pluginInfo) override;
    bool guiParameterChanged(int32_t controlID, double actualValue) override;
    bool processMessage(MessageInfo& messageInfo) override;
    bool processMIDIEvent(midiEvent& event) override;
    bool setVectorJoystickParameters(const VectorJoystickData& vectorJoysickData) override;

    bool initPluginDescriptors();
    bool initPluginParameters();
    bool initPluginPresets();

    static const char* getPluginName() { return kPluginName; }
    static const char* getShortPluginName() { return kShortPluginName; }
    static const char* getVendorName() { return kVendorName; }
    static const char* getVendorURL() { return kVendorURL; }
    static const char* getVendorEmail() { return kVendorEmail; }
    static const char* getVSTFUID() { return kVSTFUID; }
    static int32_t getFourCharCode() { return static_cast<int32_t>(kFourCharCode); }
    static const char* getPluginBundleName() { return kVSTBundleName; }
    static const char* getAUCocoaViewFactoryName() { return kAUCocoaViewFactoryName; }
    static uint32_t getPluginType() { return 0; }

    // The gains last computed from the position (what the smoothers glide towards).
    const double* getEncoderCoefficients() const { return encoderCoefficients; }

protected:
    // One frame: due MIDI events, one smoothing step, then the first N channels encoded (none
    // for a format that is not Ambisonic, N = 0). True when channels were written.
    // In a block run by the core's own engine (kInBlock) the queue is asked only at the frames
    // where it has something to deliver; a single call delivers as always.
    template <uint32_t N, uint32_t Lanes = 2, bool kInBlock = false>
    [[gnu::always_inline]] inline bool encodeFrame(ProcessFrameInfo& frame)
    {
        if (IMidiEventQueue* queue = frame.midiEventQueue) {
            if (!kInBlock) {
                queue->fireMidiEvents(frame.currentFrame);
            } else if (frame.currentFrame >= nextMidiFrame) {
                queue->fireMidiEvents(frame.currentFrame);
                nextMidiFrame = queue->getNextEventFrame(frame.currentFrame + 1);
            }
        }
        doParameterSmoothing();
        if constexpr (N == 0) {
            return false;
        } else {
            coefficientSmoothers.smoothAndScale<N, Lanes>(encoderCoefficients, frame.inputFrame[0], frame.outputFrame);
            // The channels without a gain on the horizontal plane are exact zeros.
            for (uint32_t c = 0; c < N; ++c)
                if (BlockEncoder::kZeroChannels >> c & 1)
                    frame.outputFrame[c] = 0.0f;
            return true;
        }
    }

    // The block engine, specialised per output format and instruction set.
    template <uint32_t N, uint32_t Lanes>
    bool encodeBlock(ProcessBufferInfo& processInfo);
    template <uint32_t N, uint32_t Lanes>
    bool renderBlock(ProcessBufferInfo& processInfo, HostInfo& hostInfo);
    bool smoothesThePosition() const;
    template <uint32_t Lanes>
    bool encodeBlockForFormat(ProcessBufferInfo& processInfo);
    using EncodeBlock = bool (*)(PluginCore&, ProcessBufferInfo&);
    static bool encodeBlockPortable(PluginCore& core, ProcessBufferInfo& processInfo);
    static bool encodeBlockAVX(PluginCore& core, ProcessBufferInfo& processInfo);
    static EncodeBlock chooseEncodeBlock();

    // One of the table's continuous parameters, bound to `variable`, registered.
    void addContinuousParameter(const VelmoraParameters::ContinuousParameter& entry, double* variable);

    // The gains for the position (x, y), unless they are those of the position last evaluated;
    // false when they are not all finite, and the gains stay as they were.
    bool updateCoefficients(double x, double y);

    uint32_t nextMidiFrame = 0;  // frame of the block's next MIDI delivery (core's engine only)

    double sourceX = VelmoraParameters::kX.defaultValue;
    double sourceY = VelmoraParameters::kY.defaultValue;
    double nfcDistance = VelmoraParameters::kNFC.defaultValue;
    alignas(32) double encoderCoefficients[AmbisonicCoefficients::kCount] = {};
    DeZipperBank coefficientSmoothers;
    BlockEncoder::Workspace blockWorkspace;
    // The position the gains were last computed for (NaN: none yet).
    double coefficientsX = __builtin_nan("");
    double coefficientsY = __builtin_nan("");
    bool synchronisingPosition = false;  // within the block start's synchronisation of X and Y
    const EncodeBlock encodeBlockWithBestInstructions;
};
