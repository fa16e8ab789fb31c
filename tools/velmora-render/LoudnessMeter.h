// LoudnessMeter: the integrated loudness of a signal after ITU-R BS.1770 (EBU R128), in LUFS,
// and optionally its true peak (TruePeakMeter). libebur128 filters the channels (K-weighting,
// front channels weighted 1.0 each, so a 1 kHz sine at -20 dBFS in one channel reads -23.0 LUFS)
// and gives the loudness of each 400 ms block, one every 100 ms; the meter gates them (absolute
// at -70 LUFS, relative at 10 LU below) from a histogram of 0.01 LU bins that holds each bin's
// count and summed energy, so memory does not grow with the length of the signal and the result
// is exact but for blocks within 0.01 LU of the relative gate. (libebur128's own histogram has
// bins of 0.1 LU and sums their centres, which can read 0.05 LU off.) The bins reach from the
// absolute gate up to the loudest signal a float can carry, so a finite signal is never read as
// silent however loud it is. At rates of kLowestMeteredRate and below the K-weighting's high
// shelf (at 1.68 kHz) lies beyond half the rate and its filter cannot be built; there, and
// wherever libebur128 cannot measure, the loudness is unavailable (NaN), not a number made up.
// Owned by the renderer, one per measured signal, on one thread at a time; add allocates nothing.
#pragma once

#include "TruePeakMeter.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace VelmoraRender {

// At this rate and below, loudness is unavailable (the true peak is still measured).
constexpr int kLowestMeteredRate = 3364;

// "-23.0 LUFS"; "silent" below the absolute gate (-infinity); "unavailable" for NaN.
std::string loudnessText(double lufs);
// "-1.2 dBTP" for a linear true peak; "silent" for 0; "beyond what a float holds" for infinity
// (the interpolation between samples near the largest float overflows it).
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

    // LUFS; -infinity when everything is below the absolute gate (-70 LUFS), as silence is; NaN
    // when the loudness cannot be measured at this rate.
    double integrated() const;
    bool available() const { return available_; }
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
    void feed(const float* interleaved, int frames);
    bool nextBlockLoudness(double& lufs);
    bool available_ = true;
    int hop_;                        // frames per 100 ms
    int untilBlock_;                 // frames until the next block (or hop) is complete
    bool hopWindow_ = false;         // blocks from their hops' mean squares (see nextBlockLoudness)
    std::array<double, 4> hops_{};   // the mean squares of the last four hops
    long long hopsSeen_ = 0;
    // Per bin of block loudness, the blocks' count and summed mean squares. From calloc: the
    // pages of bins no block reaches are never touched (most of them: a signal's blocks lie
    // within tens of LU), where zeroing all 1.4 MB took a millisecond before the render.
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    std::unique_ptr<long long[], Free> counts_;
    std::unique_ptr<double[], Free> energies_;
    int lowestBin_ = 1 << 30;  // the bins any block reached lie in lowestBin_ .. highestBin_
    int highestBin_ = -1;
};

}  // namespace VelmoraRender
