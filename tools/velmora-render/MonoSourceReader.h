// MonoSourceReader: streams one source signal out of an audio file that libsndfile reads: its
// first channel, a chosen channel, or the mean of all channels. Reads a bounded number of frames
// at a time, so memory does not grow with the file. Owned by the renderer, one per source, on
// its only thread.
#pragma once

#include "RenderOptions.h"

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VelmoraRender {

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
    std::int64_t frames() const { return info_.frames; }

    // Fills out[0 .. n) with the next n <= `frames` (at most maxFrames) source samples and returns
    // n; fewer than asked only at the end of the file, 0 after it. Throws on a read error.
    int read(float* out, int frames);

private:
    std::string path_;
    ChannelPick pick_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
    std::vector<float> interleaved_;  // maxFrames x channels, for files of more than one channel
};

}  // namespace VelmoraRender
