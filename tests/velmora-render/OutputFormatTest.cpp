// The output's format follows its name: .wav (and names that name no audio format), .w64, .rf64
// and .flac are written as such and read back as the WAV render's samples; what a format cannot
// hold, or an extension of a format the renderer does not write, is refused before anything is
// left, with a message that names what would work.
#include "RenderError.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using VelmoraRender::ExitCode;

class OutputFormats : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        writeAudio("in.wav", {noise(4000, 21)});
    }
};

TEST_F(OutputFormats, TheExtensionChoosesTheFormatAndTheSamplesAreTheWavRendersOwn)
{
    const Channels reference = render({path("in.wav"), "--order", "1", "--orbit", "0.05"}, "reference.wav");
    const struct {
        std::string name;
        std::vector<std::string> options;
        int format;
        double tolerance;  // against the float WAV render
    } cases[] = {
        {"out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1.0 / (1 << 23)},
        {"out.FLAC", {"--subtype", "pcm16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0 / (1 << 15)},
        {"out.w64", {}, SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0.0},
        {"out.rf64", {}, SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 0.0},
        {"out.rf64", {"--subtype", "double"}, SF_FORMAT_RF64 | SF_FORMAT_DOUBLE, 0.0},
        {"OUT.WAV", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 0.0},
        {"out.amb", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 0.0},
        {"out", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.options.empty() ? "" : " " + c.options.back()));
        std::vector<std::string> args = {path("in.wav"), "--order", "1", "--orbit", "0.05"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Channels channels = render(args, c.name);
        const AudioFile file = readAudio(c.name);
        EXPECT_EQ(file.info.format, c.format);
        ASSERT_EQ(channels.size(), reference.size());
        double worst = 0.0;
        for (std::size_t ch = 0; ch < channels.size(); ++ch)
            for (std::size_t i = 0; i < channels[ch].size(); ++i)
                worst = std::max(worst, std::fabs(static_cast<double>(channels[ch][i]) - reference[ch][i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(OutputFormats, WhatAFormatCannotHoldIsRefusedAndNothingIsLeft)
{
    const std::string writes = "velmora-render writes .wav, .w64, .rf64 and (up to 8 channels) .flac files, not ";
    const struct {
        std::string output;
        std::vector<std::string> options;
        std::string message;  // after the output's path
    } cases[] = {
        {"out.flac", {}, ": a FLAC file holds at most 8 channels and this output has 16; render --order 1 for FLAC, or "
                         "write .wav, .w64 or .rf64"},
        {"out.flac", {"--order", "2"}, ": a FLAC file holds at most 8 channels and this output has 9; render --order 1 "
                                       "for FLAC, or write .wav, .w64 or .rf64"},
        {"out.flac", {"--order", "1", "--subtype", "float"},
         ": a FLAC file holds 16- or 24-bit samples, not float; use --subtype pcm16 or pcm24, or write .wav, .w64 or "
         ".rf64"},
        {"out.ogg", {}, ": " + writes + ".ogg"},
        {"out.aiff", {}, ": " + writes + ".aiff"},
    };
    const std::set<std::string> before = files();
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("in.wav"), "-o", path(c.output)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CommandResult result = run(args);
        EXPECT_EQ(result.code, static_cast<int>(ExitCode::usage)) << c.message;
        EXPECT_EQ(result.err, "velmora-render: error: " + path(c.output) + c.message + "\n");
        EXPECT_EQ(files(), before) << c.message;
    }
    const CommandResult headphones = run({path("in.wav"), "-o", path("out.wav"), "--binaural", path("hp.flac")});
    EXPECT_EQ(headphones.code, static_cast<int>(ExitCode::usage));
    EXPECT_EQ(headphones.err, "velmora-render: error: --binaural " + path("hp.flac") +
                                  ": the headphone file is written as float WAV; name it .wav\n");
    EXPECT_EQ(files(), before);
}

// A WAV file's sizes hold 4 GiB: a render that would be larger is refused up front (a sparse
// input of 67.2 million frames, which costs no disk, would make 4.3 GB of sixteen float channels).
TEST_F(OutputFormats, AWavBeyondFourGibibytesIsRefusedInFavourOfRf64)
{
    constexpr std::uint32_t kFrames = 67200000;
    const std::string input = path("long.wav");
    {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(input.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        const std::vector<short> one(1, 0);
        sf_write_short(file, one.data(), 1);
        sf_close(file);
        // The data chunk's size and the file's length, extended with a hole.
        const int fd = open(input.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        const off_t header = lseek(fd, 0, SEEK_END) - 2;
        const std::uint32_t dataBytes = kFrames * 2, riffBytes = static_cast<std::uint32_t>(header) - 8 + dataBytes;
        ASSERT_EQ(pwrite(fd, &riffBytes, 4, 4), 4);
        ASSERT_EQ(pwrite(fd, &dataBytes, 4, header - 4), 4);
        ASSERT_EQ(ftruncate(fd, header + dataBytes), 0);
        close(fd);
    }
    const CommandResult result = run({input, "-o", path("big.wav"), "--subtype", "float"});
    EXPECT_EQ(result.code, static_cast<int>(ExitCode::usage)) << result.err;
    EXPECT_EQ(result.err, "velmora-render: error: " + path("big.wav") +
                              ": this output would be 4.0 GiB, beyond the 4 GiB a WAV file holds; write .rf64 or .w64 "
                              "(or a smaller --subtype)\n");
}
