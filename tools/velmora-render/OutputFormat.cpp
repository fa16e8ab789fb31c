/*
 * Turns an output's extension, channel count, length and sample type into a libsndfile format, or
 * throws a usage error. outputFormatFor picks the format by extension first, fills in a default
 * subtype, and then checks what depends on that choice: FLAC's limits, whether the output can
 * seek, and the size of a WAV file. The helpers keep no state, so calls may come in any order.
 */
#include "OutputFormat.h"

#include "RenderError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace VelmoraRender {

namespace {

constexpr int kFlacChannels = 8;

// The extension in lower case without its dot: "Mix.FLAC" gives "flac". A name such as ".wav" is
// all stem to std::filesystem and gives an empty string.
std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes beyond ASCII can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Whether libsndfile knows `extension` as one of its audio formats (or a common other name of one).
bool namesAudioFormat(const std::string& extension)
{
    if (extension.empty())
        return false;
    for (const char* other : {"aif", "aifc", "ogg", "opus", "mp3", "mp2", "m4a", "snd"})
        if (extension == other)
            return true;
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        // The format field carries the index in; libsndfile overwrites the struct with the entry
        // found there.
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.extension != nullptr &&
            extension == info.extension)
            return true;
    }
    return false;
}

std::string subtypeName(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_FLOAT: return "float";
    case SF_FORMAT_DOUBLE: return "double";
    case SF_FORMAT_PCM_16: return "pcm16";
    case SF_FORMAT_PCM_24: return "pcm24";
    case SF_FORMAT_PCM_32: return "pcm32";
    }
    return std::to_string(subtype);
}

// The fallback of 4 covers 32-bit float and 32-bit integers.
int bytesPerSample(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_DOUBLE: return 8;
    }
    return 4;
}

[[noreturn]] void refuse(const std::string& message) { throw RenderError(ExitCode::usage, message); }

}  // namespace

bool namedAsWav(const std::string& path)
{
    // "wav" is tested by itself because libsndfile lists it as an audio format too, so the second
    // test alone would turn it down.
    const std::string extension = lowerExtension(path);
    return extension == "wav" || !namesAudioFormat(extension);
}

OutputFormat outputFormatFor(const std::string& path, int channels, std::int64_t frames, int subtype, bool seekable)
{
    const std::string extension = lowerExtension(path);
    OutputFormat format;
    if (extension == "flac") {
        format = {SF_FORMAT_FLAC, subtype == 0 ? SF_FORMAT_PCM_24 : subtype, "FLAC"};
        if (channels > kFlacChannels)
            refuse(path + ": a FLAC file holds at most " + std::to_string(kFlacChannels) + " channels and this output has " +
                   std::to_string(channels) + "; render --order 1 for FLAC, or write .wav, .w64 or .rf64");
        // Tested after the default is filled in, so subtype 0 passes as 24-bit.
        if (format.subtype != SF_FORMAT_PCM_16 && format.subtype != SF_FORMAT_PCM_24)
            refuse(path + ": a FLAC file holds 16- or 24-bit samples, not " + subtypeName(format.subtype) +
                   "; use --subtype pcm16 or pcm24, or write .wav, .w64 or .rf64");
    } else if (extension == "w64") {
        format = {SF_FORMAT_W64, subtype == 0 ? SF_FORMAT_FLOAT : subtype, "W64"};
    } else if (extension == "rf64") {
        format = {SF_FORMAT_RF64, subtype == 0 ? SF_FORMAT_FLOAT : subtype, "RF64"};
    } else if (namedAsWav(path)) {
        format = {SF_FORMAT_WAVEX, subtype == 0 ? SF_FORMAT_FLOAT : subtype, "WAV"};
    } else {
        refuse(path + ": velmora-render writes .wav, .w64, .rf64 and (up to 8 channels) .flac files, not ." + extension);
    }
    if (!seekable && format.major != SF_FORMAT_WAVEX)
        refuse(path + " is not a file that can seek, and only WAV is written as a stream; write " + format.name +
               " to a file, or give the stream a name ending in .wav");
    if (format.major == SF_FORMAT_WAVEX && seekable) {
        // Widened to 64 bits before multiplying, so the product does not wrap at 4 GiB; a negative
        // frame count counts as 0. For 16 float channels a frame takes 64 bytes, so 67108861
        // frames still pass and one more is refused, about 23 minutes at 48 kHz.
        const std::uint64_t bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(frames, 0)) *
                                    static_cast<std::uint64_t>(channels) * bytesPerSample(format.subtype);
        // The header (under 100 bytes) is part of the file.
        if (bytes + 128 > kLargestWavBytes) {
            char size[32];
            std::snprintf(size, sizeof size, "%.1f GiB", static_cast<double>(bytes) / (1u << 30));
            refuse(path + ": this output would be " + size +
                   ", beyond the 4 GiB a WAV file holds; write .rf64 or .w64 (or a smaller --subtype)");
        }
    }
    return format;
}

}  // namespace VelmoraRender
