// The fixture of the audio-path tests through the loaded bundle: one instance with a host's
// block (one input, sixteen outputs by default) set up, activated and processing, and the
// calls such tests make: bus proposals, filling buffers, running blocks, reading X back from
// the saved state.
#pragma once

#include "BundleFixture.h"
#include "HostText.h"
#include "ProcessBlock.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace AudioPathTesting {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kSampleRate = 48000.0;
constexpr int32 kBlock = 512;
constexpr ParamID kX = ControlID::kX, kY = ControlID::kY, kNFC = ControlID::kNFC, kBypass = kBypassParamID;

class AudioPath : public HostedInstance {
protected:
    void start(int32 inputs = 1, int32 outputs = 16)
    {
        block = std::make_unique<VST3Host::ProcessBlock>(inputs, outputs, kBlock, kSampleRate);
        ASSERT_TRUE(plugin->setupProcessing(kSampleRate, kBlock));
        ASSERT_TRUE(plugin->setActive(true));
        ASSERT_TRUE(plugin->setProcessing(true));
    }

    void fillInput(float value)
    {
        for (int32 c = 0; c < block->audio.inputChannels(); ++c)
            std::fill(block->audio.input(c), block->audio.input(c) + kBlock, value);
    }

    void fillOutputs(float value)
    {
        for (int32 c = 0; c < block->audio.outputChannels(); ++c)
            std::fill(block->audio.output(c), block->audio.output(c) + kBlock, value);
    }

    tresult run(int32 frames = kBlock)
    {
        const tresult result = block->run(*plugin->processor(), frames);
        block->clear();
        return result;
    }

    std::string busName(BusDirection direction)
    {
        BusInfo info{};
        plugin->component()->getBusInfo(kAudio, direction, 0, info);
        return VST3Host::toUtf8(info.name);
    }

    SpeakerArrangement arrangement(BusDirection direction)
    {
        SpeakerArrangement a = 0;
        plugin->processor()->getBusArrangement(direction, 0, a);
        return a;
    }

    tresult propose(std::vector<SpeakerArrangement> in, std::vector<SpeakerArrangement> out)
    {
        return plugin->processor()->setBusArrangements(in.data(), static_cast<int32>(in.size()), out.data(),
                                                       static_cast<int32>(out.size()));
    }

    // X as the component's saved state has it (the first value after the zero word).
    double savedX()
    {
        MemoryStream stream;
        EXPECT_EQ(plugin->component()->getState(&stream), kResultOk);
        double x = 0.0;
        std::memcpy(&x, stream.getData() + 8, sizeof x);
        return x;
    }

    std::unique_ptr<VST3Host::ProcessBlock> block;
};

}  // namespace AudioPathTesting
