// LoudnessMeter: the integrated loudness of a signal after ITU-R BS.1770 (EBU R128), in LUFS,
// measured with libebur128, and optionally its true peak (TruePeakMeter). The channels are weighted as
// BS.1770 weights front channels (1.0 each), so a 1 kHz sine at -20 dBFS in one channel reads
// -23.0 LUFS. Loudness is kept in libebur128's histogram, so memory does not grow with the
// length of the signal. Owned by the renderer, one per measured signal, on its thread; add
// allocates nothing.
#pragma once

#include "TruePeakMeter.h"

#include <memory>
#include <string>
#include <vector>

namespace VelmoraRender {

// "-23.0 LUFS"; "silent" below the absolute gate.
std::string loudnessText(double lufs);
// "-1.2 dBTP" for a linear true peak; "silent" for 0.
std::string truePeakText(double peak);

class LoudnessMeter {
public:
    // channels 1 or 2; maxFrames: the most frames one add call brings.
    LoudnessMeter(int channels, int sampleRate, bool truePeak, int maxFrames);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // The next `frames` frames, one array per channel.
    void add(const float* const* channels, int frames);

    // LUFS; -infinity when everything is below the absolute gate (-70 LUFS), as silence is.
    double integrated() const;
    // The largest true peak over the channels, as a linear level (1 = full scale); 0 when the
    // meter was made without true peak.
    double truePeak() const;

private:
    struct State;  // libebur128's meter
    std::unique_ptr<State> state_;
    int channels_;
    int maxFrames_;
    std::unique_ptr<TruePeakMeter> truePeak_;
    std::vector<float> interleaved_;
};

}  // namespace VelmoraRender
