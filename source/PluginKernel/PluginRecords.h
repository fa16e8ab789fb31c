// The plain records that cross between the host adapter, the plug-in base, the core and the GUI.
// They are built on the stack by the caller, copied freely, and own none of the buffers, queues
// or objects their pointers name (only PresetInfo owns its name and values). No thread affinity:
// whoever builds a record uses it on the thread it was built on.
#pragma once

#include "ChannelFormats.h"

#include <cstdint>
#include <string>
#include <vector>

class IMidiEventQueue;

struct ResetInfo {
    double sampleRate = 0.0;
    uint32_t bitDepth = 0;
};

struct PluginInfo {
    const char* bundleFolderPath = nullptr;
};

// Host time information of one block; the frame engine advances it frame by frame.
struct HostInfo {
    uint64_t absoluteFrameIndex = 0;
    double absoluteTime = 0.0;
    double bpm = 0.0;
    float timeSignatureNumerator = 0.0f;
    uint32_t timeSignatureDenominator = 0;

    // Further host-time fields: kept for hosts that report them, read by nothing here.
    double absoluteBeatPosition = 0.0;
    double absoluteBarPosition = 0.0;
    bool transportIsPlaying = false;

    bool sampleAccurateUpdates = false;

    double loopStartBeat = 0.0;
    double loopEndBeat = 0.0;
    bool loopIsActive = false;
};

struct ProcessBufferInfo {
    float** inputs = nullptr;
    float** outputs = nullptr;
    float** auxInputs = nullptr;
    float** auxOutputs = nullptr;
    uint32_t numInputChannels = 0;
    uint32_t numOutputChannels = 0;
    uint32_t numAuxInputChannels = 0;
    uint32_t numAuxOutputChannels = 0;
    uint32_t numFrames = 0;
    ChannelIOConfig channelIOConfig;
    ChannelIOConfig auxChannelIOConfig;
    HostInfo* hostInfo = nullptr;
    IMidiEventQueue* midiEventQueue = nullptr;
    // Bit c set: the host marked main input channel c of this block as silent (all zeros).
    uint64_t inputSilenceFlags = 0;
    // Set by the block engine: bit c when every sample it left in main output channel c is 0.
    uint64_t outputSilenceFlags = 0;
    // The host's bypass is on; only a core that renders its own bypass (PluginBase::
    // rendersBypass) is handed such blocks.
    bool bypassed = false;
};

struct ProcessFrameInfo {
    float* inputFrame = nullptr;
    float* outputFrame = nullptr;
    float* auxInputFrame = nullptr;
    float* auxOutputFrame = nullptr;
    uint32_t numInputChannels = 0;
    uint32_t numOutputChannels = 0;
    uint32_t numAuxInputChannels = 0;
    uint32_t numAuxOutputChannels = 0;
    ChannelIOConfig channelIOConfig;
    ChannelIOConfig auxChannelIOConfig;
    uint32_t currentFrame = 0;
    HostInfo* hostInfo = nullptr;
    IMidiEventQueue* midiEventQueue = nullptr;
};

// One sub-block of the sub-block engine (plug-ins that do not process frame by frame).
struct AudioBlockInfo {
    float** inputs = nullptr;
    float** outputs = nullptr;
    float** auxInputs = nullptr;
    float** auxOutputs = nullptr;
    uint32_t numInputChannels = 0;
    uint32_t numOutputChannels = 0;
    uint32_t numAuxInputChannels = 0;
    uint32_t numAuxOutputChannels = 0;
    uint32_t blockIndex = 0;
    uint32_t blockSize = 0;
    uint32_t blockStartFrame = 0;
    double absoluteTime = 0.0;
    double bpm = 0.0;
    double timeSignatureNumerator = 0.0;
    uint32_t timeSignatureDenominator = 0;
};

// Why a parameter is being updated.
struct ParameterUpdateInfo {
    bool smoothingUpdate = false;
    bool sampleAccurateUpdate = false;
    bool boundVariableUpdated = false;
    bool blockStartUpdate = false;
    bool applyTaper = false;
};

// A message from the GUI side to the core; codes and payloads belong to the GUI connector.
struct MessageInfo {
    MessageInfo() = default;
    explicit MessageInfo(uint32_t code) : message(code) {}

    uint32_t message = 0;
    void* inData = nullptr;
    void* outData = nullptr;
    std::string inString;
    std::string outString;
};

struct midiEvent {
    uint32_t status = 0;
    uint32_t channel = 0;
    uint32_t data1 = 0;
    uint32_t data2 = 0;
    uint32_t sampleOffset = 0;

    // Auxiliary fields some producers fill; nothing in this system reads them.
    bool midiPitchBendAutomation = false;
    bool midiNormalizedPitchBendAutomation = false;
    double midiPitchBendValue = 0.0;
    uint32_t auxUintData1 = 0;
    uint32_t auxUintData2 = 0;
    int32_t auxIntData1 = -1;
    int32_t auxIntData2 = -1;
    double auxDoubleData1 = 0.0;
    double auxDoubleData2 = 0.0;
};

// One auxiliary attribute of a parameter; the reader interprets the 8 bytes by the ID.
struct AuxParameterAttribute {
    AuxParameterAttribute() = default;
    explicit AuxParameterAttribute(uint32_t id) : attributeID(id) {}

    void setUintAttribute(uint32_t v) { value = {}; value.u32 = v; }
    void setIntAttribute(int32_t v) { value = {}; value.i32 = v; }
    void setFloatAttribute(float v) { value = {}; value.f32 = v; }
    void setDoubleAttribute(double v) { value = {}; value.f64 = v; }
    void setBoolAttribute(bool v) { value = {}; value.b = v; }
    uint32_t getUintAttribute() const { return value.u32; }
    int32_t getIntAttribute() const { return value.i32; }
    float getFloatAttribute() const { return value.f32; }
    double getDoubleAttribute() const { return value.f64; }
    bool getBoolAttribute() const { return value.b; }

    union Value {
        uint64_t raw;
        uint32_t u32;
        int32_t i32;
        float f32;
        double f64;
        bool b;
    } value = {0};
    uint32_t attributeID = 0;
};

struct PresetParameter {
    PresetParameter() = default;
    PresetParameter(uint32_t id, double value) : controlID(id), actualValue(value) {}

    uint32_t controlID = 0;
    double actualValue = 0.0;
};

struct PresetInfo {
    PresetInfo(uint32_t index, const char* name) : presetIndex(index), presetName(name ? name : "") {}

    uint32_t presetIndex = 0;
    std::string presetName;
    std::vector<PresetParameter> presetParameters;
};

struct GUIParameter {
    uint32_t controlID = 0;
    double actualValue = 0.0;
};

// Vector joystick data of hosts that offer one; this product never builds or reads it.
struct VectorJoystickData {
    double vectorA = 0.0;
    double vectorB = 0.0;
    double vectorC = 0.0;
    double vectorD = 0.0;
    double vectorACMix = 0.0;
    double vectorBDMix = 0.0;
};
