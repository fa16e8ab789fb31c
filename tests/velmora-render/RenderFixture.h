// RenderFixture: a scratch folder per test, audio and text files written into it, and the real
// velmora-render command run in-process with the reference encoder, the built plug-in or another
// factory, its
// exit code and both output streams captured. Output WAVs are read back as planar channels.
#pragma once

#include "RenderEncoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using Channels = std::vector<std::vector<float>>;

struct CommandResult {
    int code = -1;
    std::string out;
    std::string err;
};

struct AudioFile {
    SF_INFO info{};
    Channels channels;
};

// Empty when both hold the same samples, else where and how they first differ.
std::string firstDifference(const Channels& a, const Channels& b);

// Reproducible white noise in [-0.5, 0.5).
std::vector<float> noise(std::size_t frames, std::uint32_t seed);

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Writes planar channels; returns the path.
    std::string writeAudio(const std::string& name, const Channels& channels, int sampleRate = 48000,
                           int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::string writeText(const std::string& name, const std::string& text);

    AudioFile readAudio(const std::string& name) const;
    std::vector<std::uint8_t> readBytes(const std::string& name) const;

    // Every name in the scratch folder, hidden ones included.
    std::set<std::string> files() const;

    // velmora-render with `args` (paths relative to the scratch folder where a test writes them so).
    CommandResult run(const std::vector<std::string>& args) const;
    CommandResult run(const std::vector<std::string>& args, const VelmoraRender::EncoderFactory& factory) const;

    // Renders and reads the output back; fails the test when the command fails.
    Channels render(const std::vector<std::string>& args, const std::string& output = "out.wav");

    // Renders through the built Velmora.vst3, loaded as a host loads it, instead of the
    // reference encoder.
    bool throughPlugin = false;

private:
    std::string folder_;
};
