// The encoder core's block cost: processAudioBuffers with 512-frame blocks at each Ambisonic
// order, for a source that moves in every block, one that is still (every gain settled) and
// silence the host flags, reported per frame and as a multiple of real time at 48 kHz. The same
// cases through the loaded bundle are in velmora-bench-module.
#include "PluginCore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr uint32_t kFrames = 512;
constexpr double kSampleRate = 48000.0;

enum Motion { kStill = 0, kMoving = 1, kSilent = 2 };

// fused: the core's own engine (the block encoder, widest instruction set); generic: the base's
// engine calling the virtual frame hook once per frame, the plain definition, for comparison.
template <bool kFused>
void encodeBlocks(benchmark::State& state)
{
    const auto format = static_cast<uint32_t>(state.range(0));
    const auto motion = static_cast<Motion>(state.range(1));
    const uint32_t channels = getChannelCountForChannelFormat(format);

    PluginCore core;
    ResetInfo resetInfo{kSampleRate, 32};
    core.reset(resetInfo);

    std::vector<float> input(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i)
        input[i] = static_cast<float>((i % 97) / 97.0 - 0.5);
    std::vector<std::vector<float>> output(channels, std::vector<float>(kFrames));
    std::vector<float*> inputs{input.data()};
    std::vector<float*> outputs;
    for (auto& channel : output)
        outputs.push_back(channel.data());

    HostInfo hostInfo;
    ProcessBufferInfo block;
    block.inputs = inputs.data();
    block.outputs = outputs.data();
    block.numInputChannels = 1;
    block.numOutputChannels = channels;
    block.numFrames = kFrames;
    block.channelIOConfig = {format, format};
    block.hostInfo = &hostInfo;

    auto run = [&] {
        if (kFused)
            core.processAudioBuffers(block);
        else
            core.PluginBase::processAudioBuffers(block);
    };
    if (motion != kMoving) {  // every gain settles well within a second of audio
        core.setPIParamValue(ControlID::kX, 2.0);
        core.setPIParamValue(ControlID::kY, -1.0);
        for (int b = 0; b < 200; ++b)
            run();
    }
    if (motion == kSilent) {
        std::fill(input.begin(), input.end(), 0.0f);
        block.inputSilenceFlags = 1;
    }

    double x = 4.0;
    for (auto _ : state) {
        if (motion == kMoving) {
            // A new position in every block, so the gains glide as under automation.
            x = x > -4.0 ? x - 0.01 : 4.0;
            core.setPIParamValue(ControlID::kX, x);
        }
        run();
        benchmark::DoNotOptimize(output[channels - 1][kFrames - 1]);
    }

    const double frames = static_cast<double>(state.iterations()) * kFrames;
    // Seconds per frame, printed with an SI prefix (10n is 10 ns).
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime_48k"] =
        benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}

}  // namespace

BENCHMARK_TEMPLATE(encodeBlocks, true)
    ->ArgNames({"format", "motion"})
    ->ArgsProduct({{formatAmbisonics1, formatAmbisonics2, formatAmbisonics3}, {kStill, kMoving, kSilent}});
BENCHMARK_TEMPLATE(encodeBlocks, false)
    ->ArgNames({"format", "motion"})
    ->ArgsProduct({{formatAmbisonics1, formatAmbisonics2, formatAmbisonics3}, {kStill, kMoving, kSilent}});
