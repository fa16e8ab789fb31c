// The encoder core's block cost: processAudioBuffers called directly, for the same cases as
// velmora-bench-module runs through the loaded bundle (an order, a block length, and a source
// that is still with every gain settled, moves to a new X and Y in every block, or is still
// and flagged silent by the host), so that the two side by side show what the adapter adds.
// Reported per frame, per call and as a multiple of real time at 48 kHz.
#include "PluginCore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kSampleRate = 48000.0;

enum Motion { kStill = 0, kMoving = 1, kSilent = 2 };

// kFused: the core's own engine (the block encoder, widest instruction set); otherwise the base's
// engine calling the virtual frame hook once per frame, the plain definition, for comparison.
template <bool kFused>
void encodeBlocks(benchmark::State& state)
{
    const uint32_t format = formatAmbisonics1 + static_cast<uint32_t>(state.range(0)) - 1;
    const auto blockFrames = static_cast<uint32_t>(state.range(1));
    const auto motion = static_cast<Motion>(state.range(2));
    const uint32_t channels = getChannelCountForChannelFormat(format);

    PluginCore core;
    ResetInfo resetInfo{kSampleRate, 32};
    core.reset(resetInfo);

    std::vector<float> input(blockFrames);
    for (uint32_t i = 0; i < blockFrames; ++i)
        input[i] = static_cast<float>((i % 97) / 97.0 - 0.5);
    std::vector<std::vector<float>> output(channels, std::vector<float>(blockFrames));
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
    block.numFrames = blockFrames;
    block.channelIOConfig = {format, format};
    block.hostInfo = &hostInfo;

    auto run = [&] {
        if (kFused)
            core.processAudioBuffers(block);
        else
            core.PluginBase::processAudioBuffers(block);
    };
    if (motion != kMoving) {  // every gain settles well within a second of audio
        core.setPIParamValue(ControlID::kX, 2.4);
        core.setPIParamValue(ControlID::kY, -1.6);
        for (uint32_t done = 0; done < 2 * static_cast<uint32_t>(kSampleRate); done += blockFrames)
            run();
    }
    if (motion == kSilent) {
        std::fill(input.begin(), input.end(), 0.0f);
        block.inputSilenceFlags = 1;
    }

    // The positions of the module benchmark: X from 4 m to -4 m while Y goes from -4 m to 4 m.
    double normalized = 1.0;
    for (auto _ : state) {
        if (motion == kMoving) {
            // A new position in every block, so the gains glide as under automation.
            normalized = normalized > 0.0 ? normalized - 0.00125 : 1.0;
            const VelmoraParameters::ContinuousParameter &x = VelmoraParameters::kX, &y = VelmoraParameters::kY;
            core.setPIParamValue(ControlID::kX, x.minimum + (x.maximum - x.minimum) * normalized);
            core.setPIParamValue(ControlID::kY, y.maximum - (y.maximum - y.minimum) * normalized);
        }
        run();
        benchmark::DoNotOptimize(output[channels - 1][blockFrames - 1]);
    }

    const double frames = static_cast<double>(state.iterations()) * blockFrames;
    // Seconds per frame, printed with an SI prefix (10n is 10 ns).
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime_48k"] =
        benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
}

// The floor beside them: sixteen channels of 512 frames, each the input times a constant in
// single precision, on the same buffers. Nothing that writes a mono source into sixteen channels
// can do less; the still source's engine runs as close to it as its bit identity with the frame
// step allows (the multiply in double and its rounding to single precision).
__attribute__((target("avx"))) void scaleInSinglePrecision(const float* input, float* const* outputs,
                                                           const float* gains, uint32_t channels, uint32_t frames)
{
    for (uint32_t c = 0; c < channels; ++c) {
        float* out = outputs[c];
        const float gain = gains[c];
        for (uint32_t i = 0; i < frames; ++i)
            out[i] = input[i] * gain;
    }
}

void sixteenScaledCopies(benchmark::State& state)
{
    constexpr uint32_t kChannels = 16, kFrames = 512;
    std::vector<float> input(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i)
        input[i] = static_cast<float>((i % 97) / 97.0 - 0.5);
    std::vector<std::vector<float>> output(kChannels, std::vector<float>(kFrames));
    std::vector<float*> outputs;
    std::vector<float> gains;
    for (auto& channel : output) {
        outputs.push_back(channel.data());
        gains.push_back(0.25f + 0.01f * static_cast<float>(gains.size()));
    }
    for (auto _ : state) {
        scaleInSinglePrecision(input.data(), outputs.data(), gains.data(), kChannels, kFrames);
        benchmark::DoNotOptimize(output[kChannels - 1][kFrames - 1]);
        benchmark::ClobberMemory();
    }
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Third order at every block length, first and second order at 512, as in the module benchmark.
BENCHMARK_TEMPLATE(encodeBlocks, true)
    ->ArgNames({"order", "frames", "motion"})
    ->ArgsProduct({{3}, {1, 16, 64, 512}, {kStill, kMoving, kSilent}})
    ->ArgsProduct({{1, 2}, {512}, {kStill, kMoving, kSilent}});
// The plain definition at third order, for comparison.
BENCHMARK_TEMPLATE(encodeBlocks, false)
    ->ArgNames({"order", "frames", "motion"})
    ->ArgsProduct({{3}, {512}, {kStill, kMoving, kSilent}});
BENCHMARK(sixteenScaledCopies);
