// HrirResampler: changes the sample rate of one head-related impulse response, so that a set
// measured at one rate filters audio at another. Band-limited interpolation with a
// Kaiser-windowed sinc whose cut-off sits just below the lower of the two Nyquist frequencies;
// the samples are scaled by the ratio of the rates, so the filter keeps its frequency response
// (gain and phase) rather than its sample values. A delay that the set stores beside the
// response (in samples of its own rate, possibly fractional) is built into the result. The
// result starts at the response's first sample: the little the kernel would spread before it is
// dropped (measured responses start with silence before the sound arrives).
// The resampler keeps the kernel's weights of the last length and delay it was given, since a
// set resamples many responses alike. One thread at a time.
#pragma once

#include <cstddef>
#include <vector>

namespace VelmoraRender {

// Half the length of the interpolation kernel, in samples of the lower rate.
constexpr int kResamplerHalfWidth = 64;

// `response` sampled at `fromRate`, delayed by `delay` samples of that rate, sampled at
// `toRate`: ceil((response.size() + delay) x toRate / fromRate) samples. With equal rates and
// a whole delay the samples are shifted unchanged. Rates > 0, delay >= 0.
class HrirResampler {
public:
    HrirResampler(double fromRate, double toRate);

    double toRate() const { return toRate_; }
    std::vector<float> resample(const std::vector<float>& response, double delay = 0.0);

private:
    void prepare(std::size_t length, double delay);

    double fromRate_;
    double toRate_;
    // The weights for the last length and delay: per output sample, its first input sample and
    // `width_` weights from there (zeros past the response's ends).
    std::size_t length_ = 0;
    double delay_ = -1.0;
    std::size_t width_ = 0;
    std::vector<long> first_;
    std::vector<double> weights_;
};

// One response, with a resampler of its own.
std::vector<float> resampleImpulseResponse(const std::vector<float>& response, double fromRate, double toRate,
                                           double delay = 0.0);

}  // namespace VelmoraRender
