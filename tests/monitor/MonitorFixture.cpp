/*
 * Loads the plug-in bundle for each test, creates instances from its factory and pushes audio,
 * parameter changes and state through them. SetUp loads the module and then one instance; a test
 * calls start on an instance before run, which cuts the mix into blocks and joins the two output
 * channels again. Successive runs on one instance continue from its current state, since run
 * neither sets up nor resets it. The instances depend on the loaded module, so they must be gone
 * before it is.
 */
#include "MonitorFixture.h"

#include "MathConstants.h"

#include "ProcessBlock.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string monitorBundlePath()
{
    if (const char* overridden = std::getenv("VELMORA_MONITOR_BUNDLE"))
        return overridden;
    return VELMORA_MONITOR_BUNDLE_PATH;
}

void MonitorInstance::SetUp()
{
    std::string error;
    module = VST3Host::PluginModule::load(monitorBundlePath(), error);
    // A fatal check, because makeInstance dereferences the module.
    ASSERT_TRUE(module) << error;
    plugin = makeInstance();
    ASSERT_TRUE(plugin);
}

void MonitorInstance::TearDown()
{
    // The instance's code lives in the module, so it has to be released first. Further instances
    // held in a test's local variables are gone by now.
    plugin.reset();
    module.reset();
}

std::unique_ptr<VST3Host::HostedPlugin> MonitorInstance::makeInstance()
{
    std::string error;
    auto instance = VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error);
    // Non-fatal, as GoogleTest's ASSERT macros cannot be used in a function that returns a value;
    // the caller may get null and has to check.
    EXPECT_TRUE(instance) << error;
    if (instance) {
        EXPECT_TRUE(instance->initialize(&hostApplication, &componentHandler));
    }
    return instance;
}

void MonitorInstance::start(VST3Host::HostedPlugin& instance)
{
    // The order is the one VST 3 prescribes: set up while inactive, then activate, then start
    // processing. A failure here returns from start only, not from the test that called it.
    ASSERT_TRUE(instance.setupProcessing(kRate, kMaxBlock));
    ASSERT_TRUE(instance.setActive(true));
    ASSERT_TRUE(instance.setProcessing(true));
}

Channels MonitorInstance::run(VST3Host::HostedPlugin& instance, const Channels& input, const std::vector<int>& blocks,
                              const std::vector<std::pair<uint32_t, double>>& changes)
{
    const int frames = input.empty() ? 0 : static_cast<int>(input[0].size());
    const auto channels = static_cast<int32>(input.size());
    VST3Host::ProcessBlock block(channels, 2, kMaxBlock, kRate);
    Channels output(2, std::vector<float>(static_cast<size_t>(frames)));
    size_t next = 0;
    for (int done = 0; done < frames;) {
        const int n = std::min(blocks[next++ % blocks.size()], frames - done);
        // Sizes in `blocks` may not exceed kMaxBlock, for which both the buffers and the instance
        // were set up.
        block.clear();
        if (done == 0)
            for (const auto& change : changes)
                block.addChange(change.first, 0, change.second);
        for (int32 c = 0; c < channels; ++c)
            std::copy_n(input[static_cast<size_t>(c)].begin() + done, n, block.audio.input(c));
        EXPECT_EQ(block.run(*instance.processor(), n), kResultOk);
        for (int ear = 0; ear < 2; ++ear)
            std::copy_n(block.audio.output(ear), n, output[static_cast<size_t>(ear)].begin() + done);
        done += n;
    }
    return output;
}

std::vector<uint8_t> MonitorInstance::saveState(VST3Host::HostedPlugin& instance)
{
    MemoryStream stream;
    EXPECT_EQ(instance.component()->getState(&stream), kResultOk);
    // The data belongs to the stream, so it is copied out before the stream goes.
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    return std::vector<uint8_t>(data, data + stream.getSize());
}

bool MonitorInstance::loadState(VST3Host::HostedPlugin& instance, const std::vector<uint8_t>& bytes)
{
    // The stream works on the caller's bytes without taking them over, and the cast only satisfies
    // its constructor; they have to outlive the restore.
    MemoryStream stream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
    return instance.restoreState(&stream);
}

Channels orbitingNoise(int frames, double rate, double turnSeconds, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    Channels mix(16, std::vector<float>(static_cast<size_t>(frames), 0.0f));
    // SN3D gains of the two sectoral harmonics of orders 0 to 3. Their ACN numbers are n * n for
    // the sine and n * n + 2 * n for the cosine, so order 3 fills channels 9 and 15; the channels
    // between stay silent. With a turn of 2 s at 48 kHz, frame 24000 is at 90 degrees: channel 1
    // carries the full sample and channel 3 practically nothing.
    const double sectoral[4] = {1.0, 1.0, std::sqrt(3.0) / 2.0, std::sqrt(5.0 / 8.0)};
    for (int i = 0; i < frames; ++i) {
        const float s = noise(random);
        const double azimuth = 2.0 * Velmora::kPi * i / (turnSeconds * rate);
        mix[0][static_cast<size_t>(i)] = s;
        for (int n = 1; n <= 3; ++n) {
            mix[static_cast<size_t>(n * n)][static_cast<size_t>(i)] = static_cast<float>(s * sectoral[n] * std::sin(n * azimuth));
            mix[static_cast<size_t>(n * n + 2 * n)][static_cast<size_t>(i)] =
                static_cast<float>(s * sectoral[n] * std::cos(n * azimuth));
        }
    }
    return mix;
}

// Runs to the end of `a`, so `b` must be at least as long; a `from` past the end gives 0.
double largestDifference(const Channels& a, const Channels& b, size_t from)
{
    double worst = 0.0;
    for (size_t ear = 0; ear < 2; ++ear)
        for (size_t i = from; i < a[ear].size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(a[ear][i]) - b[ear][i]));
    return worst;
}
