// MonoSourceReader: streams one source signal out of an audio file that libsndfile reads: its
// first channel, a chosen channel, or the mean of all channels. Reads a bounded number of frames
// at a time, so memory does not grow with the file. A sample that is not finite (NaN or
// infinite) in a channel that feeds the source is read as 0 and counted. A WAV file whose header
// promises more frames than the file holds is read as far as it goes, and says what it promised.
// Owned by the renderer, one per source, on its only thread.
#pragma once

#include "RenderOptions.h"

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VelmoraRender {

// The samples of a source's channels that were not finite, replaced by 0.
struct NonFiniteSamples {
    std::int64_t count = 0;
    std::int64_t firstFrame = 0;  // of the first of them, from 0
    int firstChannel = 0;         // from 1, as --channel counts
};

class MonoSourceReader {
public:
    // Opens the file; throws RenderError (inputUnreadable, inputEmpty, channelOutOfRange).
    MonoSourceReader(const std::string& path, const ChannelPick& pick, int maxFrames);
    ~MonoSourceReader();
    MonoSourceReader(const MonoSourceReader&) = delete;
    MonoSourceReader& operator=(const MonoSourceReader&) = delete;

    const std::string& path() const { return path_; }
    int sampleRate() const { return info_.samplerate; }
    int channels() const { return info_.channels; }
    // The frames to expect: all a file holds (a pipe may end before its header said).
    std::int64_t frames() const { return info_.frames; }
    // The frames its header promises: more than frames() for a truncated WAV file.
    std::int64_t promisedFrames() const { return promisedFrames_; }
    // So far.
    std::int64_t framesRead() const { return position_; }
    const NonFiniteSamples& nonFinite() const { return nonFinite_; }

    // Fills out[0 .. n) with the next n <= `frames` (at most maxFrames) source samples and returns
    // n; fewer than asked only at the end of the file, 0 after it. Throws on a read error.
    int read(float* out, int frames);

private:
    void replaceNonFinite(float* samples, int frames, int stride, int firstChannel, int channelCount);

    std::string path_;
    ChannelPick pick_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
    std::int64_t promisedFrames_ = 0;
    std::int64_t position_ = 0;  // frames read so far
    NonFiniteSamples nonFinite_;
    std::vector<float> interleaved_;  // maxFrames x channels, for files of more than one channel
};

}  // namespace VelmoraRender
