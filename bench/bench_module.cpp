// The whole path a host takes: process through the loaded bundle, mono in and Ambisonics out, as
// a host calls it block after block. Each case is an order, a block length and what the source
// does: still (no parameter change, every gain settled), moving (a new X and Y point in every
// block) or silent (still, and the input flagged silent by the host). Reported per frame and per
// call; compare the time per frame with the core-only figures of velmora-bench-core.
#include "AmbisonicArrangement.h"
#include "HostedPlugin.h"
#include "PluginModule.h"
#include "ProcessBlock.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kSampleRate = 48000.0;
constexpr ParamID kX = ControlID::kX, kY = ControlID::kY;

enum Motion { kStill = 0, kMoving = 1, kSilent = 2 };

void processThroughTheModule(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const auto frames = static_cast<int32>(state.range(1));
    const auto motion = static_cast<Motion>(state.range(2));
    const int32 channels = (order + 1) * (order + 1);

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
    // The plug-in's own layout (mono in); a host that cannot have it hands one input channel of
    // an Ambisonic bus instead, which the plug-in reads the same way.
    SpeakerArrangement in = SpeakerArr::kMono, out = VST3Host::ambisonicArrangement(order);
    if (plugin->processor()->setBusArrangements(&in, 1, &out, 1) != kResultTrue) {
        in = out;
        plugin->processor()->setBusArrangements(&in, 1, &out, 1);
    }
    plugin->setupProcessing(kSampleRate, frames);
    plugin->setActive(true);
    plugin->setProcessing(true);

    VST3Host::ProcessBlock block(1, channels, frames, kSampleRate);
    for (int32 i = 0; i < frames; ++i)
        block.audio.input(0)[i] = motion == kSilent ? 0.0f : static_cast<float>((i % 97) / 97.0 - 0.5);

    // Every gain settles (well within a second of audio) before a still or silent case is timed.
    block.addChange(kX, 0, 0.8);
    block.addChange(kY, 0, 0.3);
    for (int32 done = 0; motion != kMoving && done < 2 * static_cast<int32>(kSampleRate); done += frames) {
        block.run(*plugin->processor(), frames);
        block.clear();
    }
    if (motion == kSilent)
        block.audio.inputBus().silenceFlags = 1;

    double x = 1.0;
    for (auto _ : state) {
        if (motion == kMoving) {
            x = x > 0.0 ? x - 0.00125 : 1.0;  // a new position every block, as under automation
            block.clear();
            block.addChange(kX, 0, x);
            block.addChange(kY, 0, 1.0 - x);
        }
        block.run(*plugin->processor(), frames);
        benchmark::DoNotOptimize(block.audio.output(channels - 1)[frames - 1]);
    }
    const double processed = static_cast<double>(state.iterations()) * frames;
    state.counters["time_per_frame"] =
        benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime_48k"] = benchmark::Counter(processed / kSampleRate, benchmark::Counter::kIsRate);
    plugin->shutDown();
}

}  // namespace

// Third order at every block length; first and second order at 512.
BENCHMARK(processThroughTheModule)
    ->ArgNames({"order", "frames", "motion"})
    ->ArgsProduct({{3}, {1, 16, 64, 512}, {kStill, kMoving, kSilent}})
    ->ArgsProduct({{1, 2}, {512}, {kStill, kMoving, kSilent}});
