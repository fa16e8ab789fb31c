// What velmora-render writes, end to end through the command and the built Velmora.vst3 loaded as
// a host loads it. The suite RenderThroughEncoder checks the encoder's own behaviour in the
// rendered files (coefficients of static positions, an orbit decoded back, the state round
// trip); the suite Render checks what the renderer itself does (mixing, conventions, blocks,
// channel picks, files).
#include "AmbisonicCoefficients.h"
#include "MathConstants.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {

using Velmora::kPi;

// Uses the stream's default of six significant digits, so 4.0 becomes "4". A position with more
// digits would reach the command rounded, and the expected gains would then belong to another
// point.
std::string number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads the little-endian channel mask of an extensible WAV header. Twelve bytes of RIFF header
// and eight of chunk header put the format data at byte 20, and the mask lies 20 bytes into it.
// This needs the format chunk to come first and at least 44 bytes. The cast keeps the top byte's
// shift out of an int's sign bit.
std::uint32_t wavChannelMask(const std::vector<std::uint8_t>& bytes)
{
    return bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<std::uint32_t>(bytes[43]) << 24;
}

}  // namespace

// TEST_F takes the suite name from the class, so two suites need two fixtures even though both set
// the same flag.
class RenderThroughEncoder : public RenderFixture {
protected:
    // The constructor runs before SetUp and the test body, and GoogleTest builds a new fixture for
    // each test, so the flag is set before a test can render.
    RenderThroughEncoder() { throughPlugin = true; }
};
class Render : public RenderFixture {
protected:
    Render() { throughPlugin = true; }
};

// The gains of the encoder's own table for these points, from the very first frame: the renderer
// lets the gains settle before the audio starts.
TEST_F(RenderThroughEncoder, StaticPositionsGiveTheEncoderCoefficientsOnEveryChannelAtEachOrder)
{
    const std::vector<float> input = noise(3000, 1);
    writeAudio("in.wav", {input});
    // Gains in ACN order with SN3D weights. From radius 4 outwards they stay the same, as (4, 0)
    // and (8, 0) show. Inside it a gain shrinks by (r/4)^|m|: at (2, 0) channel 3 is halved,
    // channel 8 falls to a quarter (0.866 to 0.217), channel 15 to an eighth (0.791 to 0.099), and
    // channel 6, with m = 0, keeps -0.5.
    const struct {
        double x, y;
        double c[16];
    } points[] = {
        {4.0, 0.0, {1, 0, 0, 1, 0, 0, -0.5, 0, 0.8660254037844386, 0, 0, 0, 0, -0.6123724356957945, 0, 0.7905694150420949}},
        {0.0, 4.0, {1, 1, 0, 0, 0, 0, -0.5, 0, -0.8660254037844386, -0.7905694150420949, 0, -0.6123724356957945, 0, 0, 0, 0}},
        {8.0, 0.0, {1, 0, 0, 1, 0, 0, -0.5, 0, 0.8660254037844386, 0, 0, 0, 0, -0.6123724356957945, 0, 0.7905694150420949}},
        {2.0, 0.0, {1, 0, 0, 0.5, 0, 0, -0.5, 0, 0.21650635094610965, 0, 0, 0, 0, -0.30618621784789724, 0, 0.09882117688026186}},
    };
    // ACN lists the lower orders first, so a render of order 1 or 2 is checked against the first 4
    // or 9 gains of the same row.
    for (int order = 1; order <= 3; ++order) {
        for (const auto& p : points) {
            const Channels out = render({path("in.wav"), "--order", std::to_string(order), "--x", number(p.x), "--y", number(p.y)});
            const AudioFile file = readAudio("out.wav");
            ASSERT_EQ(file.info.format, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT);
            ASSERT_EQ(file.info.samplerate, 48000);
            ASSERT_EQ(out.size(), static_cast<std::size_t>((order + 1) * (order + 1)));
            for (std::size_t c = 0; c < out.size(); ++c) {
                ASSERT_EQ(out[c].size(), input.size());
                for (std::size_t i = 0; i < input.size(); ++i)
                    ASSERT_NEAR(out[c][i], p.c[c] * input[i], 1e-6)
                        << "order " << order << " at (" << p.x << ", " << p.y << ") channel " << c << " frame " << i;
            }
        }
    }
}

TEST_F(RenderThroughEncoder, AnOrbitDecodedBackFollowsThePathWithinTwoDegrees)
{
    const int rate = 48000;
    // Four seconds of an eight-second orbit cover half a turn, from 0 to 180 degrees.
    const std::vector<float> input = noise(4 * rate, 2);
    writeAudio("in.wav", {input}, rate);
    const Channels out = render({path("in.wav"), "--order", "1", "--orbit", "8"});
    const int window = 1024;
    for (std::size_t start = 0; start + window <= input.size(); start += window) {
        // W carries the signal s, Y carries s times the sine and X (channel 3) s times the cosine.
        // Multiplying by W gives sums of s squared, which cannot cancel as the noise itself would,
        // and atan2 drops their common factor, so the noise level does not matter.
        double wy = 0.0, wx = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            wy += static_cast<double>(out[0][i]) * out[1][i];
            wx += static_cast<double>(out[0][i]) * out[3][i];
        }
        const double decoded = std::atan2(wy, wx) * 180.0 / kPi;
        // The angle at the middle of the window: for the first, 512 / 48000 s at 45 degrees per
        // second is 0.48 degrees. The path moves 0.96 degrees within one window.
        const double expected = 360.0 * ((start + window / 2.0) / rate) / 8.0;
        // Wraps the difference into -180 to 180, because atan2 jumps there near the end of the
        // path. Decoded -179.5 against 179.8 gives -359.3, then 180.7 after adding 540, and so an
        // error of 0.7. The 540 also keeps the argument of fmod positive.
        double error = std::fmod(decoded - expected + 540.0, 360.0) - 180.0;
        ASSERT_LT(std::fabs(error), 2.0) << "window at " << start << ": decoded " << decoded << ", path " << expected;
    }
}

TEST_F(RenderThroughEncoder, SavedStateHoldsTheLastPositionAndRestoresIt)
{
    writeAudio("in.wav", {noise(2000, 3)});
    const Channels placed = render({path("in.wav"), "--x", "1.5", "--y", "-2", "--save-state", path("state.bin")});
    const std::vector<std::uint8_t> blob = readBytes("state.bin");
    ASSERT_EQ(blob.size(), 42u);
    // X and Y are doubles at bytes 8 and 16. Both test values are exact in binary, so they can be
    // compared without a tolerance.
    double x, y;
    std::memcpy(&x, &blob[8], 8);
    std::memcpy(&y, &blob[16], 8);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.0);
    EXPECT_EQ(blob[40] | blob[41], 0);

    // No position option: the render keeps the restored one.
    const Channels restored = render({path("in.wav"), "--state", path("state.bin")}, "restored.wav");
    EXPECT_EQ(firstDifference(restored, placed), "");
    // The control: if a position had no effect on the render, the comparison above would pass
    // without showing that the state was restored.
    const Channels unplaced = render({path("in.wav")}, "default.wav");
    EXPECT_NE(firstDifference(unplaced, placed), "");
}

TEST_F(Render, NormalisationsAreScaledCopiesOfTheSn3dRender)
{
    writeAudio("in.wav", {noise(5000, 4)});
    // The 5000 frames last about 0.104 s, a little over two turns, so the comparison covers gains
    // that move throughout.
    const Channels sn3d = render({path("in.wav"), "--orbit", "0.05"}, "sn3d.wav");
    const Channels n3d = render({path("in.wav"), "--orbit", "0.05", "--norm", "n3d"}, "n3d.wav");
    ASSERT_EQ(n3d.size(), 16u);
    for (int c = 0; c < 16; ++c) {
        const int n = c < 1 ? 0 : c < 4 ? 1 : c < 9 ? 2 : 3;
        // N3D is SN3D times sqrt(2n + 1): 1, 1.732, 2.236 and 2.646 for orders 0 to 3. The factor
        // is rounded to float before it multiplies, and the exact comparison expects the
        // renderer's result to match to the last bit.
        const float gain = static_cast<float>(std::sqrt(2.0 * n + 1.0));
        for (std::size_t i = 0; i < sn3d[c].size(); ++i)
            ASSERT_EQ(n3d[c][i], sn3d[c][i] * gain) << "channel " << c << " frame " << i;
    }

    const Channels first = render({path("in.wav"), "--orbit", "0.05", "--order", "1"}, "first.wav");
    const Channels fuma = render({path("in.wav"), "--orbit", "0.05", "--order", "1", "--fuma"}, "fuma.wav");
    ASSERT_EQ(fuma.size(), 4u);
    // First-order FuMa lowers W by 3 dB and orders the channels W, X, Y, Z, where ACN has W, Y, Z,
    // X. The other three only change places, so they must match without a factor.
    const float w = static_cast<float>(1.0 / std::sqrt(2.0));
    for (std::size_t i = 0; i < first[0].size(); ++i) {
        ASSERT_EQ(fuma[0][i], first[0][i] * w) << i;
        ASSERT_EQ(fuma[1][i], first[3][i]) << i;  // X
        ASSERT_EQ(fuma[2][i], first[1][i]) << i;  // Y
        ASSERT_EQ(fuma[3][i], first[2][i]) << i;  // Z
    }
    // The B-format mark is no part of SF_INFO, so the files are opened again to ask libsndfile for
    // it. Only the FuMa file may carry it, since readers take the mark to mean FuMa order and
    // weights.
    SF_INFO info{};
    SNDFILE* file = sf_open(path("fuma.wav").c_str(), SFM_READ, &info);
    EXPECT_EQ(sf_command(file, SFC_WAVEX_GET_AMBISONIC, nullptr, 0), SF_AMBISONIC_B_FORMAT);
    sf_close(file);
    file = sf_open(path("first.wav").c_str(), SFM_READ, &info);
    EXPECT_EQ(sf_command(file, SFC_WAVEX_GET_AMBISONIC, nullptr, 0), SF_AMBISONIC_NONE);
    sf_close(file);
    // No loudspeaker layout in either: a 4-channel file is not quad.
    EXPECT_EQ(wavChannelMask(readBytes("first.wav")), 0u);
    EXPECT_EQ(wavChannelMask(readBytes("fuma.wav")), 0u);
}

TEST_F(Render, TwoSourceSceneEqualsTheSumOfTheTwoSingleRenders)
{
    const std::vector<float> left = noise(30000, 5);
    const std::vector<float> right = noise(30000, 6);
    writeAudio("stereo.wav", {left, right});
    // Storing the noise as 24-bit FLAC rounds it, but the single render and the scene read the
    // same file, so the exact comparison below still holds.
    writeAudio("short.flac", {noise(11000, 7)}, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    // The last key is at 0.2 s, frame 9600 of 30000, so the comparison also covers the stretch
    // after the path has ended.
    writeText("path.csv", "0,4,0\n0.1,0,-4\n0.2,-2,2\n");
    writeText("scene.json", R"({"sources": [
        {"file": "stereo.wav", "channel": 2, "path": "path.csv"},
        {"file": "short.flac", "gain_db": -6, "orbit": 0.1, "radius": 3}]})");

    const Channels a = render({path("stereo.wav"), "--channel", "2", "--path", path("path.csv")}, "a.wav");
    const Channels b = render({path("short.flac"), "--gain", "-6", "--orbit", "0.1", "--radius", "3"}, "b.wav");
    const Channels mix = render({"--scene", path("scene.json")}, "mix.wav");
    ASSERT_EQ(mix.size(), 16u);
    ASSERT_EQ(mix[0].size(), left.size());  // as long as the longest source
    for (int c = 0; c < 16; ++c)
        for (std::size_t i = 0; i < mix[c].size(); ++i)
            ASSERT_EQ(mix[c][i], a[c][i] + (i < b[c].size() ? b[c][i] : 0.0f)) << "channel " << c << " frame " << i;
}

// A static source gives the same file whatever the block and chunk boundaries.
TEST_F(Render, BlockSizeDoesNotChangeAStaticRender)
{
    // 20001 is no multiple of 64, 511 or 8193, so those renders end on a partial block; with 64
    // the last one holds 33 frames.
    writeAudio("in.wav", {noise(20001, 8)});
    const Channels reference = render({path("in.wav"), "--x", "1", "--y", "3"}, "512.wav");
    for (const char* block : {"1", "64", "511", "8193"})
        EXPECT_EQ(firstDifference(render({path("in.wav"), "--x", "1", "--y", "3", "--block", block}, "other.wav"), reference), "")
            << "block " << block;
}

TEST_F(Render, PicksTheChannelAskedForOrTheMeanOfAll)
{
    // The gain of channel 0 is 1 at the positions tabled above, so W shows the picked signal
    // itself and the test needs no position.
    const std::vector<float> left = noise(1000, 9);
    const std::vector<float> right = noise(1000, 10);
    writeAudio("stereo.wav", {left, right}, 44100);
    const Channels first = render({path("stereo.wav"), "--order", "1"}, "first.wav");
    const Channels second = render({path("stereo.wav"), "--order", "1", "--channel", "2"}, "second.wav");
    const Channels mean = render({path("stereo.wav"), "--order", "1", "--mix"}, "mean.wav");
    EXPECT_EQ(readAudio("mean.wav").info.samplerate, 44100);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_NEAR(first[0][i], left[i], 1e-6) << i;
        ASSERT_NEAR(second[0][i], right[i], 1e-6) << i;
        ASSERT_NEAR(mean[0][i], (left[i] + right[i]) * 0.5f, 1e-6) << i;
    }
}

// A source taken from the first of several channels without being asked says so on the summary
// line, with how to choose another; a chosen channel, the mean, or a mono file say nothing.
TEST_F(Render, TheSummarySaysWhichChannelOfSeveralWasTakenUnlessOneWasChosen)
{
    writeAudio("stereo.wav", {noise(1000, 9), noise(1000, 10)});
    // The six channels hold the same noise, since only their number matters to the summary.
    writeAudio("six.wav", Channels(6, noise(1000, 11)));
    writeAudio("mono.wav", {noise(1000, 12)});
    const struct {
        std::vector<std::string> args;
        std::string sources;  // what the summary's parenthesis holds
    } cases[] = {
        {{path("stereo.wav")}, "(48000 Hz, 1 source; channel 1 of 2; --channel N chooses)"},
        {{path("six.wav")}, "(48000 Hz, 1 source; channel 1 of 6; --channel N chooses)"},
        {{path("stereo.wav"), "--channel", "1"}, "(48000 Hz, 1 source)"},
        {{path("stereo.wav"), "--mix"}, "(48000 Hz, 1 source)"},
        {{path("mono.wav")}, "(48000 Hz, 1 source)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", path("out.wav"), "--order", "1"});
        const CommandResult result = run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        // rfind with position 0 matches only at the start of the text. The 1000 frames last 0.0208
        // s, printed as 0.021.
        EXPECT_EQ(result.out.rfind("rendered 0.021 s " + c.sources + " into ", 0), 0u) << result.out;
    }
    // Only sources that had several channels and no choice are listed. The mono file and the
    // second use of six.wav, which names channel 2, count among the four sources but add no note.
    writeText("scene.json", R"({"sources": [{"file": "stereo.wav"}, {"file": "mono.wav"}, {"file": "six.wav"},
                                              {"file": "six.wav", "channel": 2}]})");
    const CommandResult scene = run({"--scene", path("scene.json"), "-o", path("out.wav"), "--order", "1"});
    ASSERT_EQ(scene.code, 0) << scene.err;
    EXPECT_EQ(scene.out.rfind("rendered 0.021 s (48000 Hz, 4 sources; " + path("stereo.wav") + ": channel 1 of 2, " +
                                  path("six.wav") + ": channel 1 of 6; \"channel\" chooses) into ",
                              0),
              0u)
        << scene.out;
}

TEST_F(Render, IntegerSubtypesClipInsteadOfWrapping)
{
    // 12 dB is a factor of 3.98, which takes 0.5 to 1.99. Clipped, that reads back as 32767 /
    // 32768; wrapped round, it would come back close to zero and fail the check.
    writeAudio("in.wav", {std::vector<float>(2000, 0.5f)});
    const CommandResult result = run({path("in.wav"), "-o", path("out.wav"), "--order", "1", "--subtype", "pcm16", "--gain", "12"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.err.find("clipped"), std::string::npos);
    const AudioFile file = readAudio("out.wav");
    EXPECT_EQ(file.info.format, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);
    for (float s : file.channels[0])
        ASSERT_GT(s, 0.99f);
}

TEST_F(Render, PrintsTheSummaryAndLoudnessLinesAndTimingsOnlyWhenAskedAndNothingWhenQuiet)
{
    writeAudio("in.wav", {std::vector<float>(48000, 0.25f)});
    // The input level is 20 log10(0.25) = -12.04 dB. An order's RMS adds up its channels: at 90
    // degrees order 2 has gains -0.5 and -0.866, whose squares sum to 1, so the level is
    // unchanged.
    const CommandResult plain = run({path("in.wav"), "-o", path("out.wav"), "--x", "0", "--y", "4"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    ASSERT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 2) << plain.out;
    // A constant is no sound to BS.1770's weighting, which leaves only the step at its start.
    EXPECT_NE(plain.out.find("\nloudness: source -38.3 LUFS, W -38.3 LUFS\n"), std::string::npos) << plain.out;
    // Each order of a horizontal SN3D source carries the input's level (-12.0 dBFS) in its RMS; the
    // peaks are the largest gain of the order at 90 degrees: sqrt(3)/2 and sqrt(5/8).
    for (const char* part : {"rendered 1.000 s (48000 Hz, 1 source)", "16 channels ACN/SN3D", "x real time",
                             "order 0 -12.0/-12.0", "order 1 -12.0/-12.0", "order 2 -13.3/-12.0", "order 3 -14.1/-12.0"})
        EXPECT_NE(plain.out.find(part), std::string::npos) << part << " in " << plain.out;

    // Timings go to stderr, so --quiet empties stdout without silencing them.
    const CommandResult timed = run({path("in.wav"), "-o", path("out.wav"), "--timing", "--quiet"});
    EXPECT_EQ(timed.out, "");
    EXPECT_EQ(timed.err.rfind("timing: encoder ", 0), 0u) << timed.err;

    const CommandResult quiet = run({path("in.wav"), "-o", path("out.wav"), "-q"});
    EXPECT_EQ(quiet.out + quiet.err, "");
}
