// The monitor's output for a mix equals the renderer's headphone file of the same mix
// (velmora-render --binaural, the same HRTF set, order and equaliser), delayed by the latency the
// monitor reports, in blocks of every kind of size: the plug-in and the renderer share one
// headphone decoder.
#include "MonitorFixture.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

using namespace Steinberg;

namespace {

std::string scratchFolder()
{
    char pattern[] = "/tmp/velmora-monitor-XXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

bool writeMono(const std::string& path, const std::vector<float>& samples, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(samples.size());
}

Channels readChannels(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    Channels channels(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(info.frames)));
    for (sf_count_t i = 0; i < info.frames; ++i)
        for (int c = 0; c < info.channels; ++c)
            channels[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                interleaved[static_cast<size_t>(i * info.channels + c)];
    return channels;
}

class RendererMatch : public MonitorInstance, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(RendererMatch, OutputIsTheRenderersHeadphoneFileDelayedByTheReportedLatency)
{
    const int order = GetParam();
    const int channels = (order + 1) * (order + 1);
    const std::string folder = scratchFolder();
    ASSERT_FALSE(folder.empty());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> source(24000);
    for (float& s : source)
        s = noise(random);
    ASSERT_TRUE(writeMono(folder + "/source.wav", source, 48000));
    // A source circling twice a second, so that every direction and channel counts.
    const std::string command = std::string("'") + VELMORA_RENDER_PROGRAM + "' '" + folder +
                                "/source.wav' --orbit 0.5 --order " + std::to_string(order) + " --quiet -o '" + folder + "/mix.wav' --binaural '" +
                                folder + "/hp.wav' --plugin '" + VELMORA_BUNDLE_PATH + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Channels mix = readChannels(folder + "/mix.wav");
    const Channels rendered = readChannels(folder + "/hp.wav");
    ASSERT_EQ(mix.size(), static_cast<size_t>(channels));
    ASSERT_EQ(rendered.size(), 2u);

    // The order's arrangement as a host that names only a number of channels proposes it.
    Vst::SpeakerArrangement input = (Vst::SpeakerArrangement{1} << channels) - 1;
    Vst::SpeakerArrangement output = Vst::SpeakerArr::kStereo;
    ASSERT_EQ(plugin->processor()->setBusArrangements(&input, 1, &output, 1), kResultTrue);
    start(*plugin);
    const uint32 latency = plugin->processor()->getLatencySamples();
    EXPECT_EQ(latency, 383u) << "the partition, the fitted filters' pre-roll and the equaliser's linear-phase delay";
    // Blocks of 1 to 8192 frames, in an order that crosses every partition boundary differently.
    const Channels heard = run(*plugin, mix, {1, 63, 64, 65, 500, 8192, 3, 1024, 7});

    double worst = 0.0;
    size_t compared = 0;
    for (int ear = 0; ear < 2; ++ear) {
        for (size_t i = 0; i + latency < heard[0].size() && i < rendered[0].size(); ++i) {
            worst = std::max(worst, std::fabs(static_cast<double>(heard[ear][i + latency]) - rendered[ear][i]));
            ++compared;
        }
        // The partition being gathered: silence.
        for (size_t i = 0; i < 64; ++i)
            EXPECT_EQ(heard[ear][i], 0.0f) << i;
    }
    EXPECT_GT(compared, 40000u);
    EXPECT_LT(worst, 1e-5);
    std::printf("largest difference from the renderer: %.3g\n", worst);
    std::system(("rm -rf '" + folder + "'").c_str());
}

INSTANTIATE_TEST_SUITE_P(Orders, RendererMatch, ::testing::Values(1, 2, 3));
