// The renderer's own work per chunk, beside the encoder: measuring the levels of the mix and
// interleaving it into the file's frames, at each order (and FuMa, which reorders and scales),
// over one chunk as the renderer hands it over. Reported per sample (frames times channels).
// The meter also with the baseline instructions, which give the same bits.
// The whole render against a raw write of its bytes is measured by bench/render_vs_dd.sh.
#include "CircularHarmonics.h"
#include "LevelMeter.h"
#include "OutputLayout.h"
#include "Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace VelmoraRender;

constexpr int kFrames = kChunkFrames;

// A chunk of planar channels laid out as the renderer lays out its mix (one cache line more
// than a channel apart), holding a decaying sine scaled differently in every channel.
struct Mix {
    explicit Mix(int channels) : data(static_cast<std::size_t>(channels) * (kFrames + 16)), pointers(channels)
    {
        for (int c = 0; c < channels; ++c) {
            pointers[c] = data.data() + static_cast<std::size_t>(c) * (kFrames + 16);
            for (int i = 0; i < kFrames; ++i)
                pointers[c][i] = static_cast<float>(std::sin(0.01 * i) * std::exp(-1e-4 * i) / (c + 1));
        }
    }
    std::vector<float> data;
    std::vector<float*> pointers;
};

OutputLayout layoutOf(const benchmark::State& state)
{
    const auto order = static_cast<int>(state.range(0));
    return makeOutputLayout(order, state.range(1) != 0 ? Normalisation::fuma : Normalisation::sn3d);
}

void perSample(benchmark::State& state, int channels)
{
    state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(kFrames) * channels,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames * channels * 4);
}

void levels(benchmark::State& state)
{
    const OutputLayout layout = layoutOf(state);
    const Mix mix(layout.channels);
    LevelMeter meter(layout, state.range(2) != 0 ? LevelMeter::Instructions::baseline : LevelMeter::Instructions::widest);
    for (auto _ : state) {
        meter.add(mix.pointers.data(), kFrames);
        benchmark::DoNotOptimize(meter);
    }
    perSample(state, layout.channels);
}

void interleave(benchmark::State& state)
{
    const OutputLayout layout = layoutOf(state);
    const Mix mix(layout.channels);
    std::vector<float> out(static_cast<std::size_t>(kFrames) * layout.channels);
    for (auto _ : state) {
        interleaveForFile(layout, mix.pointers.data(), kFrames, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    perSample(state, layout.channels);
}

// {order, FuMa, the x86-64 baseline instead of the widest instructions}
BENCHMARK(levels)
    ->ArgNames({"order", "fuma", "sse2"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({3, 0, 0})
    ->Args({3, 0, 1});
BENCHMARK(interleave)->ArgNames({"order", "fuma"})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({3, 0});

}  // namespace
