// Fixtures of the monitor's tests: the built "Velmora Monitor.vst3" loaded through the test host
// and one instance driven as a host drives it (set up at 48 kHz, active, processing), with the
// helpers to run a mix through it in blocks of changing sizes and to save and load its state.
// The bundle is the one the build made, or the one named by VELMORA_MONITOR_BUNDLE.
#pragma once

#include "ComponentHandler.h"
#include "HostedPlugin.h"
#include "MonitorStateBlob.h"
#include "PluginModule.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

std::string monitorBundlePath();

// Channels of samples: [channel][frame].
using Channels = std::vector<std::vector<float>>;

class MonitorInstance : public ::testing::Test {
protected:
    static constexpr double kRate = 48000.0;
    static constexpr int kMaxBlock = 8192;

    void SetUp() override;
    void TearDown() override;

    // A further instance, initialised (not set up).
    std::unique_ptr<VST3Host::HostedPlugin> makeInstance();
    // Set up at kRate for blocks up to kMaxBlock, active and processing.
    void start(VST3Host::HostedPlugin& instance);

    // Runs `input` (as many channels as the input bus) through the instance in blocks whose sizes
    // cycle through `blocks`, with `changes` (ID, normalised value) at the first block; the two
    // ears' output.
    Channels run(VST3Host::HostedPlugin& instance, const Channels& input, const std::vector<int>& blocks,
                 const std::vector<std::pair<uint32_t, double>>& changes = {});

    std::vector<uint8_t> saveState(VST3Host::HostedPlugin& instance);
    bool loadState(VST3Host::HostedPlugin& instance, const std::vector<uint8_t>& bytes);

    std::unique_ptr<VST3Host::PluginModule> module;
    Steinberg::Vst::HostApplication hostApplication;
    VST3Host::RecordingComponentHandler componentHandler;
    std::unique_ptr<VST3Host::HostedPlugin> plugin;
};

// A horizontal third-order mix (16 channels, ACN/SN3D) of white noise circling the listener once
// per `turnSeconds`, `frames` long, reproducible from `seed`.
Channels orbitingNoise(int frames, double rate, double turnSeconds, uint32_t seed);

// The largest difference between the two ears' samples of `a` and `b` from frame `from` on.
double largestDifference(const Channels& a, const Channels& b, size_t from);
