// HrirResampler: changes the sample rate of one head-related impulse response, so that a set
// measured at one rate filters audio at another. Band-limited interpolation with a
// Kaiser-windowed sinc whose cut-off sits just below the lower of the two Nyquist frequencies;
// the samples are scaled by the ratio of the rates, so the filter keeps its frequency response
// (gain and phase) rather than its sample values. A delay that the set stores beside the
// response (in samples of its own rate, possibly fractional) is built into the result. The
// result starts at the response's first sample: the little the kernel would spread before it is
// dropped (measured responses start with silence before the sound arrives).
// Pure functions; any thread.
#pragma once

#include <vector>

namespace VelmoraRender {

// Half the length of the interpolation kernel, in samples of the lower rate.
constexpr int kResamplerHalfWidth = 64;

// `response` sampled at `fromRate`, delayed by `delay` samples of that rate, sampled at
// `toRate`: ceil((response.size() + delay) x toRate / fromRate) samples. With equal rates and
// a whole delay the samples are shifted unchanged. Rates > 0, delay >= 0.
std::vector<float> resampleImpulseResponse(const std::vector<float>& response, double fromRate, double toRate,
                                           double delay = 0.0);

}  // namespace VelmoraRender
