// RecordingPlugin: a plug-in derived from PluginBase that records every hook call (the GUI
// connector's messages among them), and the host side it runs against in tests (a block of host
// buffers, scripted sample-accurate automation, an empty MIDI queue). Test code only;
// single-threaded, the test stands in for the adapter.
#pragma once

#include "PluginBase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One postUpdatePluginParameter call.
struct Update {
    int32_t id;
    double value;
    ParameterUpdateInfo info;
};

// A plug-in that records every hook call. Options choose what its hooks do besides recording:
// the block-start and block-end bound-variable calls, one smoothing step per frame, and a frame
// writer. Recording allocates, so the allocation test turns it off.
class RecordingPlugin : public PluginBase {
public:
    using PluginBase::doParameterSmoothing;
    using PluginBase::doVST3SAAUpdates;
    using PluginBase::meterParameters;
    using PluginBase::parameterArray;
    using PluginBase::sampleAccurateParameters;
    using PluginBase::smoothedParameters;
    using PluginBase::syncInBoundVariables;
    using PluginBase::updateOutBoundVariables;
    using PluginBase::bitDepth;
    using PluginBase::blockInfo;
    using PluginBase::hostConnector;
    using PluginBase::pluginInfo;
    using PluginBase::sampleRate;
    using PluginBase::subBlockSize;

    struct Frame {
        ProcessFrameInfo info;
        std::vector<float> inputs;
        std::vector<float> auxInputs;
        uint64_t absoluteFrameIndex;
        double absoluteTime;
    };

    bool processAudioFrame(ProcessFrameInfo& frame) override
    {
        if (smoothEveryFrame) {
            const bool changed = doParameterSmoothing();
            if (record)
                smoothingResults.push_back(changed);
        }
        if (record) {
            events.push_back("frame " + std::to_string(frame.currentFrame));
            Frame seen{frame,
                       std::vector<float>(frame.inputFrame, frame.inputFrame + frame.numInputChannels),
                       std::vector<float>(frame.auxInputFrame, frame.auxInputFrame + frame.numAuxInputChannels),
                       frame.hostInfo ? frame.hostInfo->absoluteFrameIndex : 0,
                       frame.hostInfo ? frame.hostInfo->absoluteTime : 0.0};
            frames.push_back(seen);
        }
        if (onFrame)
            onFrame(frame);
        return true;
    }
    bool updatePluginParameter(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool updatePluginParameterNormalized(int32_t, double, ParameterUpdateInfo&) override { return true; }
    bool postUpdatePluginParameter(int32_t id, double value, ParameterUpdateInfo& info) override
    {
        if (record)
            updates.push_back({id, value, info});
        return true;
    }
    bool preProcessAudioBuffers(ProcessBufferInfo&) override
    {
        if (record)
            events.push_back("pre");
        if (syncAtBlockStart)
            syncInBoundVariables();
        return true;
    }
    bool postProcessAudioBuffers(ProcessBufferInfo&) override
    {
        if (record)
            events.push_back("post");
        if (updateOutAtBlockEnd)
            updateOutBoundVariables();
        return true;
    }
    bool fireBlockMidiEvents(IMidiEventQueue* queue) override
    {
        if (record) {
            events.push_back("midi");
            midiQueues.push_back(queue);
        }
        return true;
    }
    bool renderAudioBlock(AudioBlockInfo& info) override
    {
        if (record) {
            events.push_back("render " + std::to_string(info.blockIndex) + " " + std::to_string(info.blockStartFrame) +
                             " " + std::to_string(info.blockSize));
            subBlocks.push_back(info);
        }
        return true;
    }

    bool guiParameterChanged(int32_t id, double actualValue) override
    {
        guiChanges.emplace_back(id, actualValue);
        return true;
    }
    bool processMessage(MessageInfo& message) override
    {
        messages.push_back(message);
        return messageAnswer;
    }

    // The engine specialised for N output channels, as a plug-in class calls it.
    template <uint32_t N>
    bool processSpecialisedFor(ProcessBufferInfo& info)
    {
        return processAudioBuffersWith<N>(info, [this](ProcessFrameInfo& frame) { processAudioFrame(frame); });
    }

    bool record = true;
    bool syncAtBlockStart = false;
    bool smoothEveryFrame = false;
    bool updateOutAtBlockEnd = false;
    std::function<void(ProcessFrameInfo&)> onFrame;

    std::vector<std::string> events;
    std::vector<Frame> frames;
    std::vector<Update> updates;
    std::vector<bool> smoothingResults;
    std::vector<IMidiEventQueue*> midiQueues;
    std::vector<AudioBlockInfo> subBlocks;
    // From the GUI connector: plain values of control changes, and messages (answered with
    // messageAnswer).
    std::vector<std::pair<int32_t, double>> guiChanges;
    std::vector<MessageInfo> messages;
    bool messageAnswer = true;
};

// Sample-accurate automation of one parameter: one optional normalised value per frame.
class ScriptedUpdateQueue : public IParameterUpdateQueue {
public:
    explicit ScriptedUpdateQueue(std::vector<std::optional<double>> perFrame) : values(std::move(perFrame)) {}
    uint32_t getParameterIndex() override { return 0; }
    bool getValueAtOffset(long int, double, double&) override { return false; }
    bool getNextValue(double& nextValue) override
    {
        ++calls;
        if (next >= values.size())
            return false;
        const std::optional<double> value = values[next++];
        if (value)
            nextValue = *value;
        return value.has_value();
    }
    void rewind() { next = 0; }

    int calls = 0;

private:
    std::vector<std::optional<double>> values;
    size_t next = 0;
};

class SilentMidiQueue : public IMidiEventQueue {
public:
    uint32_t getEventCount() override { return 0; }
    bool fireMidiEvents(uint32_t) override { return false; }
};

// Host buffers of one block: sample i of channel c is 100 * c + i (+ 0.5 on auxiliary inputs).
struct Block {
    Block(uint32_t inputs, uint32_t outputs, uint32_t frames, uint32_t auxInputs = 0, uint32_t auxOutputs = 0)
        : in(inputs, std::vector<float>(frames)), out(outputs, std::vector<float>(frames, -1.0f)),
          auxIn(auxInputs, std::vector<float>(frames)), auxOut(auxOutputs, std::vector<float>(frames, -1.0f))
    {
        for (uint32_t c = 0; c < inputs; ++c)
            for (uint32_t i = 0; i < frames; ++i)
                in[c][i] = 100.0f * c + i;
        for (uint32_t c = 0; c < auxInputs; ++c)
            for (uint32_t i = 0; i < frames; ++i)
                auxIn[c][i] = 100.0f * c + i + 0.5f;
        for (auto& channel : in)
            inPointers.push_back(channel.data());
        for (auto& channel : out)
            outPointers.push_back(channel.data());
        for (auto& channel : auxIn)
            auxInPointers.push_back(channel.data());
        for (auto& channel : auxOut)
            auxOutPointers.push_back(channel.data());
        info.inputs = inPointers.data();
        info.outputs = outPointers.data();
        info.auxInputs = auxInputs ? auxInPointers.data() : nullptr;
        info.auxOutputs = auxOutputs ? auxOutPointers.data() : nullptr;
        info.numInputChannels = inputs;
        info.numOutputChannels = outputs;
        info.numAuxInputChannels = auxInputs;
        info.numAuxOutputChannels = auxOutputs;
        info.numFrames = frames;
        info.hostInfo = &host;
        info.midiEventQueue = &midi;
    }
    Block(const Block&) = delete;

    std::vector<std::vector<float>> in, out, auxIn, auxOut;
    std::vector<float*> inPointers, outPointers, auxInPointers, auxOutPointers;
    HostInfo host;
    SilentMidiQueue midi;
    ProcessBufferInfo info;
};
