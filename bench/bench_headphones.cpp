// The cost of velmora-render's headphone rendering and loudness measuring, per frame of the mix:
// the filters of each decoder (the second argument: 0 magls, 1 ring) from the default HRTF set at
// 48 kHz convolved with 8192-frame chunks (the renderer's chunk) at each order, designing them
// (reading the set included), and the BS.1770 meters with and without true peak.
#include "HeadphoneDecoder.h"
#include "HeadphoneFilters.h"
#include "HeadphoneRenderer.h"
#include "HrtfSet.h"
#include "LoudnessMeter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace VelmoraRender;

namespace {

constexpr int kChunk = 8192;

// A linear congruential generator whose 32-bit unsigned state wraps by definition, so a seed gives
// the same samples in every run and timings compare like with like.
std::vector<float> noise(std::size_t frames, std::uint32_t seed)
{
    std::vector<float> samples(frames);
    std::uint32_t state = seed;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, which a float holds exactly; divided by 2^24 =
        // 16777216 they reach from 0 to just under 1, so a sample lies from -0.5 to just under
        // 0.5.
        s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

HeadphoneDesign designFor(int order, std::int64_t decoder)
{
    HeadphoneDesign design;
    design.order = order;
    design.sampleRate = 48000;
    design.decoder = decoder == 0 ? HeadphoneDecoder::magls : HeadphoneDecoder::ring;
    return design;
}

void headphoneConvolution(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const HrtfSet set(kDefaultHrtfSet);
    const HeadphoneFilters filters = designHeadphoneFilters(set, designFor(order, state.range(1)));
    HeadphoneRenderer renderer(filters, kChunk);
    const int channels = channelCountForOrder(order);
    std::vector<std::vector<float>> mix;
    std::vector<const float*> acn;
    for (int c = 0; c < channels; ++c)
        mix.push_back(noise(kChunk, static_cast<std::uint32_t>(c + 1)));
    for (const auto& channel : mix)
        acn.push_back(channel.data());
    std::vector<float> left(kChunk), right(kChunk);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.process(acn.data(), kChunk, left.data(), right.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChunk);
    state.counters["ns/frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kChunk, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s per 60 s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChunk / (60.0 * 48000.0),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(headphoneConvolution)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Reading the set and designing the filters: once per render.
void designFilters(benchmark::State& state)
{
    for (auto _ : state) {
        const HrtfSet set(kDefaultHrtfSet);
        benchmark::DoNotOptimize(designHeadphoneFilters(set, designFor(3, state.range(0))).length);
    }
}
BENCHMARK(designFilters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void loudness(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    const bool truePeak = state.range(1) != 0;
    // One meter serves the whole run and is never reset, so it goes on accumulating from pass to
    // pass.
    LoudnessMeter meter(channels, 48000, truePeak, kChunk);
    const std::vector<float> left = noise(kChunk, 1), right = noise(kChunk, 2);
    const float* both[2] = {left.data(), right.data()};
    for (auto _ : state)
        meter.add(both, kChunk);
    state.counters["ns/frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kChunk, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The last two cases differ only in true peak, so their difference is its cost.
BENCHMARK(loudness)->Args({1, 0})->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
