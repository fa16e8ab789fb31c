// HeadphoneOutput: the headphone file of a render (--binaural): the mix rendered through the
// headphone filters the decoder designs from the HRTF set (HeadphoneDecoder) into a two-channel
// float WAV file as long as the Ambisonic one, at its rate, with its integrated loudness and true
// peak measured on the way (or handed, block by block, to whoever measures them elsewhere:
// measureElsewhere). Like every output it appears under its name only on commit, when the whole
// render has succeeded. The filters are kept for the process, by set and design (decoder, order,
// rate, options), so the jobs of a batch share them.
// Owned by the renderer, on its thread; memory is fixed by the filters and the chunk size.
#pragma once

#include "AmbisonicFileWriter.h"
#include "HeadphoneDecoder.h"
#include "HeadphoneRenderer.h"
#include "LoudnessMeter.h"
#include "PendingFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VelmoraRender {

class HeadphoneOutput {
public:
    // Reads the HRTF set and designs the filters (throws RenderError badHrtf), then opens
    // `target` for `frames` frames (throws outputUnwritable). The design's rate is the file's
    // (a whole number of Hz). maxFrames: the most frames one add call brings.
    HeadphoneOutput(const std::string& target, const std::string& hrtfFile, const HeadphoneDesign& design,
                    int maxFrames, std::int64_t frames);

    // The ears' blocks as they are written, each exactly once and in order (also an empty one),
    // go to `measure` instead of this object's meter; loudness() and truePeak() then say nothing.
    using EarsMeasure = std::function<void(const float* left, const float* right, int frames)>;
    void measureElsewhere(EarsMeasure measure) { measure_ = std::move(measure); }

    // The next `frames` frames of the order's ACN/SN3D channels.
    void add(const float* const* acn, int frames);

    // After the last add: writes the last frames and completes the file.
    void finish();
    void commit() { file_.commit(); }

    const std::string& target() const { return file_.target(); }
    // Seconds spent reading the set and designing the filters (0 when the process had them).
    double designSeconds() const { return designSeconds_; }
    double loudness() const { return meter_.integrated(); }  // LUFS
    double truePeak() const { return meter_.truePeak(); }    // linear

private:
    void write(int frames, std::int64_t firstFrame);

    int sampleRate_;
    double designSeconds_ = 0.0;
    HeadphoneRenderer renderer_;  // first: a bad set fails before any file is opened
    PendingFile file_;
    AmbisonicFileWriter writer_;
    LoudnessMeter meter_;
    EarsMeasure measure_;
    std::vector<float> left_;
    std::vector<float> right_;
    std::vector<float> interleaved_;
    std::int64_t written_ = 0;
};

}  // namespace VelmoraRender
