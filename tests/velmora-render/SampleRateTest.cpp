// Every sample rate a WAV file can carry either renders or is refused with its exit code and one
// line: the rates at which the loudness meter cannot filter (libebur128's K-weighting needs more
// than 3364 Hz and refuses some rates outright), rates of a few hertz, and rates far above any in
// use. Each case is a short tone in a file of its rate, rendered by the command in-process.
#include "MathConstants.h"
#include "RenderError.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using VelmoraRender::ExitCode;

namespace {

using Velmora::kPi;

// Half a second of a full-scale sine at a quarter of the rate (at most 1 kHz), at least 64 frames
// and at most 40000, so that the rates above 80 kHz stay quick.
std::vector<float> toneAt(int rate)
{
    const std::size_t frames = std::clamp<std::size_t>(static_cast<std::size_t>(rate / 2), 64, 40000);
    const double hz = std::min(1000.0, rate / 4.0);
    std::vector<float> tone(frames);
    for (std::size_t n = 0; n < frames; ++n)
        tone[n] = static_cast<float>(std::sin(2.0 * kPi * hz * static_cast<double>(n) / rate));
    return tone;
}

std::string loudnessLine(const std::string& out)
{
    const std::size_t at = out.find("loudness: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

}  // namespace

class SampleRates : public RenderFixture {};

// The loudness reads "unavailable" where it cannot be measured (at 3364 Hz and below, and above the
// rates libebur128 takes), a figure where it can, and never brings the render down; every file
// renders at its own rate and length.
TEST_F(SampleRates, EveryRateRendersAndSaysWhereLoudnessIsUnavailable)
{
    enum class Reading { unavailable, measured, tooShort };  // too short: no 400 ms block is complete
    struct Case {
        int rate;
        Reading loudness;
    };
    constexpr Reading unavailable = Reading::unavailable, measured = Reading::measured, tooShort = Reading::tooShort;
    const Case cases[] = {{1, unavailable},       {8, unavailable},     {15, unavailable},   {16, unavailable},
                          {17, unavailable},      {51, unavailable},    {250, unavailable},  {1000, unavailable},
                          {2000, unavailable},    {3200, unavailable},  {3364, unavailable}, {3365, measured},
                          {8000, measured},       {22050, measured},    {44100, measured},   {48000, measured},
                          {96000, tooShort},      {4000000, unavailable}, {2147483647, unavailable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::vector<float> tone = toneAt(c.rate);
        writeAudio("in.wav", {tone}, c.rate);
        const CommandResult result = run({path("in.wav"), "-o", path("out.wav"), "--order", "1"});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const AudioFile out = readAudio("out.wav");
        EXPECT_EQ(out.info.samplerate, c.rate);
        EXPECT_EQ(out.info.frames, static_cast<sf_count_t>(tone.size()));
        const std::string line = loudnessLine(result.out);
        if (c.loudness == unavailable) {
            EXPECT_EQ(line, "loudness: source unavailable, W unavailable");
            continue;
        }
        EXPECT_EQ(line.find("unavailable"), std::string::npos) << line;
        if (c.loudness == measured) {
            EXPECT_EQ(line.find("silent"), std::string::npos) << line;
        }
    }
}

// The headphone file at rates far below its set's and at the highest one it takes; above that
// the render is refused before anything is written.
TEST_F(SampleRates, HeadphonesRenderUpTo768KilohertzAndRefuseAbove)
{
    for (int rate : {16, 3000, 768000}) {
        SCOPED_TRACE(rate);
        writeAudio("in.wav", {toneAt(rate)}, rate);
        const CommandResult result =
            run({path("in.wav"), "-o", path("out.wav"), "--order", "1", "--binaural", path("hp.wav")});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(readAudio("hp.wav").info.samplerate, rate);
        EXPECT_NE(result.out.find(", true peak "), std::string::npos) << result.out;
    }
    writeAudio("fast.wav", {toneAt(768001)}, 768001);
    const std::set<std::string> before = files();
    const CommandResult refused =
        run({path("fast.wav"), "-o", path("fast-out.wav"), "--order", "1", "--binaural", path("fast-hp.wav")});
    EXPECT_EQ(refused.code, static_cast<int>(ExitCode::sampleRateMismatch));
    EXPECT_EQ(refused.err, "velmora-render: error: --binaural renders at most 768000 Hz, but " + path("fast.wav") +
                               " runs at 768001 Hz\n");
    EXPECT_EQ(files(), before);
}
