#include "HrirResampler.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Kaiser window of shape beta: about 80 dB of stop-band attenuation and, over the kernel's
// width, a transition band of 1.7 kHz at 44.1 kHz.
constexpr double kKaiserBeta = 8.0;
// The cut-off, as a fraction of the lower Nyquist frequency: 20.7 kHz for 44.1 kHz, so the pass
// band reaches 19.9 kHz and the stop band begins at 21.6 kHz, below Nyquist: nothing aliases.
constexpr double kPassBand = 0.94;

double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

}  // namespace

HrirResampler::HrirResampler(double fromRate, double toRate) : fromRate_(fromRate), toRate_(toRate) {}

void HrirResampler::prepare(std::size_t length, double delay)
{
    if (length == length_ && delay == delay_)
        return;
    length_ = length;
    delay_ = delay;
    const double ratio = toRate_ / fromRate_;  // output samples per input sample
    const auto outputs = static_cast<std::size_t>(std::ceil((static_cast<double>(length) + delay) * ratio - 1e-9));

    // The kernel in input samples: a low-pass at `cutoff` cycles per input sample, windowed over
    // +-halfWidth input samples.
    const double scale = std::min(1.0, ratio);
    const double cutoff = 0.5 * scale * kPassBand;
    const double halfWidth = kResamplerHalfWidth / scale;
    const double windowNorm = besselI0(kKaiserBeta);
    width_ = static_cast<std::size_t>(2.0 * halfWidth) + 2;
    first_.assign(outputs, 0);
    weights_.assign(outputs * width_, 0.0);
    for (std::size_t n = 0; n < outputs; ++n) {
        const double t = static_cast<double>(n) / ratio - delay;  // where output n lies in the input
        first_[n] = static_cast<long>(std::ceil(t - halfWidth));
        for (std::size_t j = 0; j < width_; ++j) {
            const double offset = t - static_cast<double>(first_[n] + static_cast<long>(j));
            const double u = offset / halfWidth;
            if (u <= -1.0 || u >= 1.0)
                continue;
            const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - u * u)) / windowNorm;
            const double x = 2.0 * cutoff * offset;
            const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            // Divided by the ratio: the response keeps its gain, not its sample values.
            weights_[n * width_ + j] = 2.0 * cutoff * sinc * window / ratio;
        }
    }
}

std::vector<float> HrirResampler::resample(const std::vector<float>& response, double delay)
{
    if (toRate_ == fromRate_ && delay == std::floor(delay)) {
        std::vector<float> out(response.size() + static_cast<std::size_t>(delay), 0.0f);
        std::copy(response.begin(), response.end(), out.begin() + static_cast<std::ptrdiff_t>(delay));
        return out;
    }
    prepare(response.size(), delay);
    std::vector<float> out(first_.size(), 0.0f);
    const auto length = static_cast<long>(response.size());
    for (std::size_t n = 0; n < out.size(); ++n) {
        double sum = 0.0;
        const double* w = weights_.data() + n * width_;
        for (std::size_t j = 0; j < width_; ++j) {
            const long k = first_[n] + static_cast<long>(j);
            if (k >= 0 && k < length)
                sum += response[static_cast<std::size_t>(k)] * w[j];
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

std::vector<float> resampleImpulseResponse(const std::vector<float>& response, double fromRate, double toRate,
                                           double delay)
{
    return HrirResampler(fromRate, toRate).resample(response, delay);
}

}  // namespace VelmoraRender
