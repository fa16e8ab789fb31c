// The whole path a host takes: process through the loaded bundle, 512-frame blocks, third-order
// Ambisonics in and out, one X and one Y automation point per block. Compare its time per frame
// with the core-only figure of velmora-bench-core.
#include "HostedPlugin.h"
#include "PluginModule.h"
#include "ProcessBlock.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 kFrames = 512;
constexpr double kSampleRate = 48000.0;

void processThroughTheModule(benchmark::State& state)
{
    std::string error;
    auto module = VST3Host::PluginModule::load(VELMORA_BUNDLE_PATH, error);
    if (!module) {
        state.SkipWithError(error.c_str());
        return;
    }
    HostApplication host;
    auto plugin = VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error);
    if (!plugin || !plugin->initialize(&host)) {
        state.SkipWithError("the plug-in did not initialize");
        return;
    }
    SpeakerArrangement in = SpeakerArr::kAmbi3rdOrderACN, out = SpeakerArr::kAmbi3rdOrderACN;
    plugin->processor()->setBusArrangements(&in, 1, &out, 1);
    plugin->setupProcessing(kSampleRate, kFrames);
    plugin->setActive(true);
    plugin->setProcessing(true);

    VST3Host::ProcessBlock block(16, 16, kFrames, kSampleRate);
    for (int32 c = 0; c < 16; ++c)
        for (int32 i = 0; i < kFrames; ++i)
            block.audio.input(c)[i] = static_cast<float>((i % 97) / 97.0 - 0.5);

    double x = 1.0;
    for (auto _ : state) {
        x = x > 0.0 ? x - 0.00125 : 1.0;  // a moving source, as under automation
        block.clear();
        block.addChange(2, 0, x);
        block.addChange(3, 0, 1.0 - x);
        block.run(*plugin->processor(), kFrames);
        benchmark::DoNotOptimize(block.audio.output(15)[kFrames - 1]);
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime_48k"] = benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
    plugin->shutDown();
}

}  // namespace

BENCHMARK(processThroughTheModule);
