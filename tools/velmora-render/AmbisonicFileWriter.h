// AmbisonicFileWriter: writes interleaved Ambisonic frames into a WAV (extensible) file through
// libsndfile, in the subtype asked for. The file declares no loudspeaker positions (channel mask
// 0), and FuMa files carry the B-format marker that players of that convention look for;
// integer subtypes clip instead of wrapping. The renderer hands it large chunks so each call is
// one big write. Renderer thread only.
#pragma once

#include "OutputLayout.h"

#include <sndfile.h>

#include <string>

namespace VelmoraRender {

class AmbisonicFileWriter {
public:
    // Opens `path` for writing; throws RenderError (outputUnwritable) naming `shownName`.
    AmbisonicFileWriter(const std::string& path, const std::string& shownName, const OutputLayout& layout,
                        int sampleRate, int subtype);
    ~AmbisonicFileWriter();
    AmbisonicFileWriter(const AmbisonicFileWriter&) = delete;
    AmbisonicFileWriter& operator=(const AmbisonicFileWriter&) = delete;

    // `frames` frames of layout.channels interleaved samples.
    void write(const float* interleaved, int frames);

    // Completes the file; throws when that fails. Nothing may be written afterwards.
    void finish();

private:
    void fail(const std::string& reason) const;

    std::string path_;
    std::string shownName_;
    SNDFILE* file_ = nullptr;
};

}  // namespace VelmoraRender
