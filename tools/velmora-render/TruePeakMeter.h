// TruePeakMeter: the true peak of a signal after ITU-R BS.1770 (Annex 2): the largest absolute
// value of the signal interpolated to at least 176.4 kHz (4 times below 96 kHz, twice below
// 192 kHz), so that crests between the samples count. The interpolation is a
// polyphase Kaiser-windowed sinc of 32 taps per phase, flat to 17 kHz at 48 kHz (crests of what
// lies above are read low, as with the meters BS.1770 describes), whose phase 0 is the samples
// themselves; it runs a whole chunk at a time, tap by tap over the chunk, which compilers
// vectorise (libebur128's own true peak costs about three times as much per sample).
// Owned by the loudness meter, on its thread; add allocates nothing.
#pragma once

#include <vector>

namespace VelmoraRender {

class TruePeakMeter {
public:
    // maxFrames: the most frames one add call brings.
    TruePeakMeter(int channels, int sampleRate, int maxFrames);

    int oversampling() const { return factor_; }

    // The next `frames` frames, one array per channel.
    void add(const float* const* channels, int frames);

    // The largest interpolated absolute value over all channels so far (1 = full scale).
    double peak() const { return peak_; }

private:
    static constexpr int kTaps = 32;  // per phase; the output lags by kTaps / 2 samples

    int channels_;
    int factor_;
    int maxFrames_;
    std::vector<float> coefficients_;  // factor x kTaps
    std::vector<float> history_;       // per channel: the last kTaps - 1 samples, then the chunk
    std::vector<float> sum_;           // one stretch of interpolated points
    float peak_ = 0.0f;
};

}  // namespace VelmoraRender
