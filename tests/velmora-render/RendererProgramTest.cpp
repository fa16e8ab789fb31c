// The built velmora-render program, run as a user runs it, on inputs it takes only with a word of
// warning or refuses: what it prints (warnings even under -q), its exit code, what it writes, and
// that samples and positions at the edges of what a float or a double holds never make the
// output infinite or NaN.
#include "RenderError.h"
#include "RenderFixture.h"
#include "RendererProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using VelmoraRender::ExitCode;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A mono float WAV file's bytes: `samples`, under a header that promises `promised` frames.
std::string floatWav(const std::vector<float>& samples, std::size_t promised)
{
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>(v >> (8 * i) & 0xFF);
        return s;
    };
    const auto data = static_cast<std::uint32_t>(4 * promised);
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(3, 2) + le(1, 2) + le(48000, 4) + le(4 * 48000, 4) +
           le(4, 2) + le(32, 2) + "data" + le(data, 4) +
           std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
}

// The part of the summary line that follows the timing: the levels.
// The levels of the summary's first line, its end included (the loudness line follows it).
std::string levelsOf(const std::string& summary)
{
    const auto at = summary.find("peak/RMS dBFS");
    return at == std::string::npos ? "(no levels in: " + summary + ")"
                                   : summary.substr(at, summary.find('\n', at) + 1 - at);
}

bool allFinite(const Channels& channels)
{
    for (const auto& channel : channels)
        for (float s : channel)
            if (!std::isfinite(s))
                return false;
    return true;
}

}  // namespace

class RendererProgram : public RenderFixture {
protected:
    struct Run {
        int code;
        std::string out, err;
    };

    // The built program with `args` and the built plug-in.
    Run program(std::vector<std::string> args) const
    {
        args.insert(args.end(), {"--plugin", VELMORA_BUNDLE_PATH});
        RendererProcess renderer(args);
        const int code = renderer.wait();
        return {code, renderer.out(), renderer.err()};
    }
};

TEST_F(RendererProgram, WarnsEvenWhenQuietAndRefusesWhatItCannotRenderWithItsOwnCode)
{
    const std::vector<float> tone = noise(4800, 1);
    writeAudio("in.wav", {tone});
    writeText("truncated.wav", floatWav(tone, 9600));
    std::vector<float> spoilt = tone;
    spoilt[100] = kNaN;
    spoilt[2400] = kInf;
    spoilt[4799] = -kInf;
    writeAudio("spoilt.wav", {spoilt});
    writeAudio("stereo.wav", {tone, spoilt});
    writeAudio("loud.wav", {std::vector<float>(480, 3e38f)});
    writeText("empty.state", "");
    writeText("huge.json", R"({"sources": [{"file": "in.wav"}, {"file": "in.wav", "x": 1, "y": -1e400}]})");
    writeText("loud.json", R"({"sources": [{"file": "loud.wav"}, {"file": "loud.wav", "x": -1}]})");
    // The plug-in's own state with its bypass flag (the last two bytes) set.
    ASSERT_EQ(program({path("in.wav"), "-o", path("state.wav"), "--save-state", path("on.state"), "-q"}).code, 0);
    std::vector<std::uint8_t> state = readBytes("on.state");
    ASSERT_EQ(state.size(), 42u);
    state[40] = 1;
    writeText("bypassed.state", std::string(state.begin(), state.end()));
    std::filesystem::remove(path("state.wav"));
    std::filesystem::remove(path("on.state"));

    const std::string warning = "velmora-render: warning: ";
    const std::string error = "velmora-render: error: ";
    const struct {
        const char* name;
        std::vector<std::string> args;  // "@" before a name: a file of the scratch folder
        ExitCode code;
        std::string err;  // all of standard error
    } cases[] = {
        {"truncated WAV", {"@truncated.wav"}, ExitCode::success,
         warning + "@truncated.wav is truncated: its header promises 9600 frames (0.200 s) but it holds 4800 "
                   "(0.100 s); only those are rendered\n"},
        {"samples not finite", {"@spoilt.wav"}, ExitCode::success,
         warning + "@spoilt.wav: 3 samples were not finite (NaN or infinite) and went in as 0; the first at frame "
                   "100 (0.002 s) of channel 1\n"},
        {"not finite only in the channel mixed in", {"@stereo.wav", "--mix"}, ExitCode::success,
         warning + "@stereo.wav: 3 samples were not finite (NaN or infinite) and went in as 0; the first at frame "
                   "100 (0.002 s) of channel 2\n"},
        {"not finite only in a channel not used", {"@stereo.wav", "--channel", "1"}, ExitCode::success, ""},
        {"state with Bypass on", {"@in.wav", "--state", "@bypassed.state"}, ExitCode::success,
         warning + "the state in @bypassed.state has Bypass on, so the output carries the source in W alone and "
                   "every other channel is silent; switch Bypass off in the host and save the state again, or "
                   "render without --state\n"},
        {"clipped", {"@in.wav", "--subtype", "pcm16", "--gain", "12"}, ExitCode::success,
         warning + "the mix peaks above full scale and was clipped; lower --gain or write float\n"},
        {"empty state", {"@in.wav", "--state", "@empty.state"}, ExitCode::badState,
         error + "the plug-in refused the state in @empty.state (0 bytes)\n"},
        {"channel 0", {"@in.wav", "--channel", "0"}, ExitCode::usage, error + "--channel: channels count from 1\n"},
        {"a negative channel", {"@in.wav", "--channel", "-2"}, ExitCode::usage,
         error + "--channel: channels count from 1\n"},
        {"a scene number beyond a double", {"--scene", "@huge.json"}, ExitCode::badScene,
         error + "@huge.json: source 2: \"y\": -1e400 is too large for a number\n"},
        {"a gain beyond a float", {"@in.wav", "--gain", "1e6"}, ExitCode::outputNotFinite,
         error + "a gain of 1e+06 dB on @in.wav is beyond what a float sample can hold: the output would not be "
                 "finite\n"},
        {"a gain that overflows the samples", {"@loud.wav", "--gain", "6", "--order", "1", "--fuma"},
         ExitCode::outputNotFinite,
         error + "the output would not be finite: channel W at 0.000 s is infinite or NaN (a float sample holds at "
                 "most 3.4e38); lower the gain\n"},
        {"a mix that overflows", {"--scene", "@loud.json"}, ExitCode::outputNotFinite,
         error + "the output would not be finite: channel ACN 0 at 0.000 s is infinite or NaN (a float sample holds "
                 "at most 3.4e38); lower the gain\n"},
    };
    auto expand = [&](std::string text) {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;)
            text.replace(at, 1, folder() + "/");
        return text;
    };
    const std::set<std::string> before = files();
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(expand(arg));
        args.insert(args.end(), {"-o", path("out.wav"), "-q"});
        const Run run = program(args);
        EXPECT_EQ(run.code, static_cast<int>(c.code)) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, expand(c.err)) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        std::set<std::string> expected = before;
        if (c.code == ExitCode::success)
            expected.insert("out.wav");
        EXPECT_EQ(files(), expected) << c.name;
        std::filesystem::remove(path("out.wav"));
    }
}

// Samples that are not finite go in as 0: the file and its levels are those of the input with
// zeros in their place, and the level of a silent render is a number, not -inf.
TEST_F(RendererProgram, SamplesThatAreNotFiniteGoInAsZeroAndTheLevelsStayRight)
{
    std::vector<float> zeroed = noise(6000, 2);
    std::vector<float> spoilt = zeroed;
    for (std::size_t i : {0u, 17u, 3000u, 5999u}) {
        spoilt[i] = i % 2 == 0 ? kNaN : -kInf;
        zeroed[i] = 0.0f;
    }
    writeAudio("spoilt.wav", {spoilt});
    writeAudio("zeroed.wav", {zeroed});
    writeAudio("silent.wav", {std::vector<float>(6000, 0.0f)});
    const Run fromSpoilt = program({path("spoilt.wav"), "-o", path("spoilt-out.wav"), "--x", "1", "--y", "2"});
    const Run fromZeroed = program({path("zeroed.wav"), "-o", path("zeroed-out.wav"), "--x", "1", "--y", "2"});
    ASSERT_EQ(fromSpoilt.code, 0) << fromSpoilt.err;
    ASSERT_EQ(fromZeroed.code, 0) << fromZeroed.err;
    EXPECT_NE(fromSpoilt.err.find("4 samples were not finite"), std::string::npos) << fromSpoilt.err;
    EXPECT_EQ(firstDifference(readAudio("spoilt-out.wav").channels, readAudio("zeroed-out.wav").channels), "");
    EXPECT_EQ(levelsOf(fromSpoilt.out), levelsOf(fromZeroed.out));
    EXPECT_NE(fromSpoilt.out.find("order 0 -"), std::string::npos) << fromSpoilt.out;

    const Run silent = program({path("silent.wav"), "-o", path("silent-out.wav")});
    ASSERT_EQ(silent.code, 0) << silent.err;
    EXPECT_EQ(levelsOf(silent.out), "peak/RMS dBFS order 0 -897.1/-897.1, order 1 -897.1/-897.1, order 2 "
                                    "-897.1/-897.1, order 3 -897.1/-897.1\n");
}

// Keyframes at the ends of a double, points far beyond the circle and an orbit shorter than any
// sample period: every position the plug-in gets is finite, and so is every sample.
TEST_F(RendererProgram, PositionsAtTheEdgesOfADoubleStayFinite)
{
    // Half a second: long enough for the gains to settle after the jump at 0.05 s.
    const std::vector<float> input = noise(24000, 3);
    writeAudio("in.wav", {input});
    // Front right to back left, a jump back to front right, and on towards a key at 1e308 s.
    writeText("far.csv", "0,1e308,-1e308\n0.05,-1e308,1.7e308\n0.05,1e308,-1e308\n1e308,-1e308,1e308\n");
    const double h = std::sqrt(0.5);
    const struct {
        const char* name;
        std::vector<std::string> args;
        double first[4], last[4];  // the first-order gains at the first and the last frame
    } cases[] = {
        {"keyframes", {"--path", "@far.csv"}, {1, -h, 0, h}, {1, -h, 0, h}},
        {"far point", {"--x", "-1.7e308", "--y", "1.7e308"}, {1, h, 0, -h}, {1, h, 0, -h}},
        {"orbit of 1e-310 s", {"--orbit", "1e-310"}, {1, 0, 0, 1}, {1, NAN, 0, NAN}},
        {"orbit of -1e308 s", {"--orbit", "-1e308"}, {1, 0, 0, 1}, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("in.wav"), "-o", path("out.wav"), "--order", "1", "-q"};
        for (const std::string& arg : c.args)
            args.push_back(arg[0] == '@' ? path(arg.substr(1)) : arg);
        const Run run = program(args);
        ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        const Channels out = readAudio("out.wav").channels;
        ASSERT_EQ(out.size(), 4u) << c.name;
        EXPECT_TRUE(allFinite(out)) << c.name;
        for (int ch = 0; ch < 4; ++ch) {
            if (!std::isnan(c.first[ch])) {
                EXPECT_NEAR(out[ch].front(), c.first[ch] * input.front(), 1e-6) << c.name << " channel " << ch;
            }
            if (!std::isnan(c.last[ch])) {
                EXPECT_NEAR(out[ch].back(), c.last[ch] * input.back(), 1e-6) << c.name << " channel " << ch;
            }
        }
    }
}
