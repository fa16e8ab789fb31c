// Velmora Monitor's whole path as a host takes it: process through the loaded bundle, a third-,
// second- or first-order mix in and the two ears out, block after block at 48 kHz. Each case is
// an order, a block length and what the listener does: still (every glide settled), turning (a
// new Yaw in every block, as a head tracker sends) or cross-fading (the equaliser switched every
// 32 blocks, so that a good part of the blocks renders two filter banks). Reported per frame and
// per call.
#include "AmbisonicArrangement.h"
#include "HostedPlugin.h"
#include "PluginModule.h"
#include "ProcessBlock.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kSampleRate = 48000.0;
constexpr ParamID kYaw = 2, kEqualiser = 3;

enum Listener { kStill = 0, kTurning = 1, kFading = 2 };

void processThroughTheMonitor(benchmark::State& state)
{
    const int order = static_cast<int>(state.range(0));
    const auto frames = static_cast<int32>(state.range(1));
    const auto listener = static_cast<Listener>(state.range(2));
    const int32 channels = (order + 1) * (order + 1);

    std::string error;
    auto module = VST3Host::PluginModule::load(VELMORA_MONITOR_BUNDLE_PATH, error);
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
    SpeakerArrangement in = VST3Host::ambisonicArrangement(order), out = SpeakerArr::kStereo;
    plugin->processor()->setBusArrangements(&in, 1, &out, 1);
    plugin->setupProcessing(kSampleRate, frames);
    plugin->setActive(true);
    plugin->setProcessing(true);

    VST3Host::ProcessBlock block(channels, 2, frames, kSampleRate);
    for (int32 c = 0; c < channels; ++c)
        for (int32 i = 0; i < frames; ++i)
            block.audio.input(c)[i] = static_cast<float>(((i * (c + 3)) % 97) / 97.0 - 0.5);
    for (int32 done = 0; done < static_cast<int32>(kSampleRate); done += frames)
        block.run(*plugin->processor(), frames);

    double yaw = 0.5;
    long count = 0;
    for (auto _ : state) {
        block.clear();
        if (listener == kTurning) {
            yaw = yaw < 0.99 ? yaw + 0.001 : 0.0;
            block.addChange(kYaw, 0, yaw);
        } else if (listener == kFading && ++count % 32 == 0) {
            block.addChange(kEqualiser, 0, (count / 32) % 2 ? 0.0 : 1.0);
        }
        block.run(*plugin->processor(), frames);
        benchmark::DoNotOptimize(block.audio.output(1)[frames - 1]);
    }
    const double processed = static_cast<double>(state.iterations()) * frames;
    state.counters["time_per_frame"] =
        benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime_48k"] = benchmark::Counter(processed / kSampleRate, benchmark::Counter::kIsRate);
    plugin->shutDown();
}

}  // namespace

// Third order at several block lengths (64 is the case to compare with other decoders); first
// and second order at 64.
BENCHMARK(processThroughTheMonitor)
    ->ArgNames({"order", "frames", "listener"})
    ->ArgsProduct({{3}, {16, 64, 512}, {kStill, kTurning, kFading}})
    ->ArgsProduct({{1, 2}, {64}, {kStill}});
