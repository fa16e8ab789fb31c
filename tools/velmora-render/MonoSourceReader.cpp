#include "MonoSourceReader.h"

#include "RenderError.h"
#include "WavHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace VelmoraRender {

namespace {

// Whether none of the samples is NaN or infinite (all exponent bits set), in one pass over their
// bits that the compiler vectorises (a comparison of floats it builds one sample at a time).
bool allFinite(const float* samples, std::size_t count)
{
    constexpr std::uint32_t kExponent = 0x7f800000u;
    std::uint32_t notFinite = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        notFinite |= (bits & kExponent) == kExponent ? 1u : 0u;
    }
    return notFinite == 0;
}

bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

MonoSourceReader::MonoSourceReader(const std::string& path, const ChannelPick& pick, int maxFrames)
    : path_(path), pick_(pick)
{
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (file_ == nullptr)
        throw RenderError(ExitCode::inputUnreadable, "cannot read " + path + ": " + sf_strerror(nullptr));
    if (info_.frames <= 0) {
        // The destructor does not run for an object whose constructor throws, so each throw after
        // sf_open has to close the file itself.
        sf_close(file_);
        throw RenderError(ExitCode::inputEmpty, path + " holds no audio (0 frames)");
    }
    // Channels are picked counting from 1; read subtracts 1 to index the frame.
    if (pick_.kind == ChannelPick::Kind::channel && (pick_.channel < 1 || pick_.channel > info_.channels)) {
        sf_close(file_);
        throw RenderError(ExitCode::channelOutOfRange,
                          "channel " + std::to_string(pick_.channel) + " is out of range: " + path + " has " +
                              std::to_string(info_.channels) + (info_.channels == 1 ? " channel" : " channels"));
    }
    // Sized once here, so with more than one channel a read may ask for at most maxFrames frames.
    if (info_.channels > 1)
        interleaved_.resize(static_cast<std::size_t>(maxFrames) * static_cast<std::size_t>(info_.channels));
    // libsndfile reads a WAV file as far as it goes; what its header promised only the header
    // says. Only a file, not a pipe, can be read twice, and a pipe may well not know its length.
    promisedFrames_ = info_.frames;
    const int major = info_.format & SF_FORMAT_TYPEMASK;
    // The larger count wins: a header promising 48000 frames where libsndfile finds 30000 gives
    // 48000, and a header that yields no number leaves 30000.
    if ((major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) && isRegularFile(path))
        promisedFrames_ = std::max<std::int64_t>(promisedWavFrames(path).value_or(0), info_.frames);
}

MonoSourceReader::~MonoSourceReader() { sf_close(file_); }

int MonoSourceReader::read(float* out, int frames)
{
    const int channels = info_.channels;
    float* samples = channels == 1 ? out : interleaved_.data();
    const sf_count_t got = sf_readf_float(file_, samples, frames);
    // A short read is normal at the end of the file; it is a failure only when libsndfile has an
    // error set.
    if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)
        throw RenderError(ExitCode::inputUnreadable, "cannot read " + path_ + ": " + sf_strerror(file_));
    const int n = static_cast<int>(got);
    const int c = pick_.kind == ChannelPick::Kind::channel ? pick_.channel - 1 : 0;
    // Only channels that reach the output are repaired and counted: all of them for a mix,
    // otherwise just the picked one. This has to precede the mixing, where a single NaN would
    // spoil the whole sum.
    if (channels == 1 || pick_.kind == ChannelPick::Kind::mix)
        replaceNonFinite(samples, n, channels, 0, channels);
    else
        replaceNonFinite(samples, n, channels, c, 1);
    // Advanced only after the repair, which takes position_ as the file frame of this block's
    // first sample.
    position_ += n;
    if (channels == 1)
        return n;

    const float* frame = interleaved_.data();
    if (pick_.kind == ChannelPick::Kind::mix) {
        // The mix is the plain mean: 0.5 and 0.25 give 0.375. A zeroed sample still counts as a
        // channel in the divisor.
        const float scale = 1.0f / static_cast<float>(channels);
        for (int i = 0; i < n; ++i, frame += channels) {
            float sum = 0.0f;
            for (int k = 0; k < channels; ++k)
                sum += frame[k];
            out[i] = sum * scale;
        }
    } else {
        for (int i = 0; i < n; ++i, frame += channels)
            out[i] = frame[c];
    }
    // Fewer frames than asked for, down to 0, means the file has ended.
    return n;
}

// Channels firstChannel .. firstChannel + channelCount - 1 of `frames` frames of `stride` samples.
void MonoSourceReader::replaceNonFinite(float* samples, int frames, int stride, int firstChannel, int channelCount)
{
    // The quick test covers every channel, so a bad sample in an unpicked one leads into the loop
    // below, which then changes nothing.
    if (allFinite(samples, static_cast<std::size_t>(frames) * static_cast<std::size_t>(stride)))
        return;
    for (int i = 0; i < frames; ++i)
        for (int c = firstChannel; c < firstChannel + channelCount; ++c) {
            float& sample = samples[static_cast<std::size_t>(i) * stride + c];
            if (std::isfinite(sample))
                continue;
            // Every bad sample is counted, but only the first is located. The frame counts from 0
            // and the channel from 1: index 5 in a block starting at 1024 is frame 1029.
            if (nonFinite_.count++ == 0) {
                nonFinite_.firstFrame = position_ + i;
                nonFinite_.firstChannel = c + 1;
            }
            sample = 0.0f;
        }
}

}  // namespace VelmoraRender
