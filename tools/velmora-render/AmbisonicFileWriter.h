// AmbisonicFileWriter: writes interleaved Ambisonic frames as a WAV (extensible) file through
// libsndfile, or in another format OutputFormat chose (W64, RF64, FLAC), in the subtype asked
// for, into a PendingFile. A WAV or RF64 file declares no loudspeaker positions (channel mask 0),
// and FuMa WAV files carry the B-format marker that players of that convention look for; integer
// subtypes clip instead of wrapping. An output that cannot seek (a
// FIFO) gets its header first, with the length announced when the writer is made (an input read
// from a pipe may end before its header said: the stream is then padded with silence to the
// length it announced), then the samples. The renderer hands it large chunks so each call is one
// big write. Renderer thread only.
#pragma once

#include "OutputLayout.h"

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace VelmoraRender {

class PendingFile;

class AmbisonicFileWriter {
public:
    // Starts the file in `output` (which must outlive the writer) for `frames` frames, in the
    // libsndfile major format `major` (a stream is always WAV); throws RenderError
    // (outputUnwritable) naming the output.
    AmbisonicFileWriter(PendingFile& output, const OutputLayout& layout, int sampleRate, int subtype,
                        std::int64_t frames, int major = SF_FORMAT_WAVEX);
    ~AmbisonicFileWriter();
    AmbisonicFileWriter(const AmbisonicFileWriter&) = delete;
    AmbisonicFileWriter& operator=(const AmbisonicFileWriter&) = delete;

    // `frames` frames of layout.channels interleaved samples.
    void write(const float* interleaved, int frames);

    // Completes the file; throws when that fails. Nothing may be written afterwards.
    void finish();

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void startStream(const SF_INFO& info, bool bFormat, std::int64_t frames);

    PendingFile& output_;
    int channels_;
    SNDFILE* file_ = nullptr;
    bool stream_ = false;
    bool clearMask_ = false;  // a WAV or RF64 file, whose mask is cleared when it is complete
    std::int64_t streamFramesLeft_ = 0;
    bool streamLengthStated_ = false;  // false: the header says "unknown length" (beyond 4 GiB)
    bool streamPadByte_ = false;  // an odd number of sample bytes: RIFF pads the chunk
};

}  // namespace VelmoraRender
