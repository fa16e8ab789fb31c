/*
 * Writes test inputs into a temporary folder, runs the renderer inside the test process and reads
 * back what it wrote. A test passes planar channels to writeAudio, then calls run or render; both
 * end in the run overload that takes a factory, which captures the exit code and the two streams.
 * SetUp must have created folder_ before any path is built, and TearDown deletes the folder with
 * its contents.
 */
#include "RenderFixture.h"

#include "ReferenceEncoder.h"
#include "RendererCommand.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

// The same seed gives the same samples, so a test can name its input by a number and compare
// separate renders exactly.
std::vector<float> noise(std::size_t frames, std::uint32_t seed)
{
    std::vector<float> samples(frames);
    std::uint32_t state = seed * 2654435761u + 1u;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly: state >> 8 is at most 16777215, so the quotient
        // stays below 1 and the sample below 0.5.
        s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

// Samples are compared exactly, without a tolerance, and the search stops at the first mismatch.
std::string firstDifference(const Channels& a, const Channels& b)
{
    if (a.size() != b.size())
        return std::to_string(a.size()) + " channels against " + std::to_string(b.size());
    for (std::size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size())
            return "channel " + std::to_string(c) + ": " + std::to_string(a[c].size()) + " frames against " +
                   std::to_string(b[c].size());
        for (std::size_t i = 0; i < a[c].size(); ++i)
            if (a[c][i] != b[c][i]) {
                std::ostringstream s;
                // Nine significant digits tell any two different floats apart, so the message
                // can't show the same number twice.
                s.precision(9);
                s << "channel " << c << " frame " << i << ": " << a[c][i] << " against " << b[c][i];
                return s.str();
            }
    }
    return {};
}

void RenderFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-render-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the path is usable only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
}

void RenderFixture::TearDown()
{
    std::error_code ignored;
    // The error_code overload keeps a failed deletion from throwing and failing the test.
    std::filesystem::remove_all(folder_, ignored);
}

std::string RenderFixture::writeAudio(const std::string& name, const Channels& channels, int sampleRate, int format)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = static_cast<int>(channels.size());
    info.format = format;
    SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // Needs at least one channel, and the others must be as long as the first; a channel of no
    // frames gives a file with only a header.
    const std::size_t frames = channels.front().size();
    std::vector<float> interleaved(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels.size(); ++c)
            interleaved[i * channels.size() + c] = channels[c][i];
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path(name);
}

std::string RenderFixture::writeText(const std::string& name, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
}

AudioFile RenderFixture::readAudio(const std::string& name) const
{
    AudioFile audio;
    SNDFILE* file = sf_open(path(name).c_str(), SFM_READ, &audio.info);
    if (file == nullptr) {
        // An unreadable file fails the test without stopping it, and the caller gets no channels.
        ADD_FAILURE() << "cannot read " << name << ": " << sf_strerror(nullptr);
        return audio;
    }
    const auto frames = static_cast<std::size_t>(audio.info.frames);
    const auto count = static_cast<std::size_t>(audio.info.channels);
    std::vector<float> interleaved(frames * count);
    sf_readf_float(file, interleaved.data(), audio.info.frames);
    sf_close(file);
    audio.channels.assign(count, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < count; ++c)
            audio.channels[c][i] = interleaved[i * count + c];
    return audio;
}

std::vector<std::uint8_t> RenderFixture::readBytes(const std::string& name) const
{
    std::ifstream file(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::set<std::string> RenderFixture::files() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.insert(entry.path().filename().string());
    return names;
}

CommandResult RenderFixture::run(const std::vector<std::string>& args) const
{
    // The plug-in's path is added here, so tests with throughPlugin set don't pass --plugin
    // themselves.
    if (!throughPlugin)
        return run(args, referenceEncoderFactory());
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--plugin", VELMORA_BUNDLE_PATH});
    return run(all, VelmoraRender::createPluginEncoder);
}

CommandResult RenderFixture::run(const std::vector<std::string>& args, const VelmoraRender::EncoderFactory& factory) const
{
    // Holds pointers into the strings of args, which outlive the call.
    std::vector<const char*> argv{"velmora-render"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    CommandResult result;
    result.code = VelmoraRender::runRenderer(static_cast<int>(argv.size()), argv.data(), factory, {out, err, false});
    result.out = out.str();
    result.err = err.str();
    return result;
}

Channels RenderFixture::render(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", path(output), "--quiet"});
    const CommandResult result = run(all);
    // Doesn't return on failure: readAudio then reports the missing output as well.
    EXPECT_EQ(result.code, 0) << result.err;
    return readAudio(output).channels;
}
