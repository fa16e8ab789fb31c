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

std::vector<float> resampleImpulseResponse(const std::vector<float>& response, double fromRate, double toRate,
                                           double delay)
{
    const double ratio = toRate / fromRate;  // output samples per input sample
    const auto length = static_cast<std::size_t>(std::ceil((static_cast<double>(response.size()) + delay) * ratio - 1e-9));
    std::vector<float> out(length, 0.0f);
    if (ratio == 1.0 && delay == std::floor(delay)) {
        const auto shift = static_cast<std::size_t>(delay);
        std::copy(response.begin(), response.end(), out.begin() + static_cast<std::ptrdiff_t>(shift));
        return out;
    }

    // The kernel in input samples: a low-pass at `cutoff` cycles per input sample, windowed over
    // +-halfWidth input samples.
    const double scale = std::min(1.0, ratio);
    const double cutoff = 0.5 * scale * kPassBand;
    const double halfWidth = kResamplerHalfWidth / scale;
    const double windowNorm = besselI0(kKaiserBeta);
    const auto kernel = [&](double t) {
        const double u = t / halfWidth;
        if (u <= -1.0 || u >= 1.0)
            return 0.0;
        const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - u * u)) / windowNorm;
        const double x = 2.0 * cutoff * t;
        const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        return 2.0 * cutoff * sinc * window;
    };

    const auto last = static_cast<long>(response.size()) - 1;
    for (std::size_t n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / ratio - delay;  // where output n lies in the input
        const long first = std::max(0L, static_cast<long>(std::ceil(t - halfWidth)));
        const long end = std::min(last, static_cast<long>(std::floor(t + halfWidth)));
        double sum = 0.0;
        for (long k = first; k <= end; ++k)
            sum += response[static_cast<std::size_t>(k)] * kernel(t - static_cast<double>(k));
        out[n] = static_cast<float>(sum / ratio);
    }
    return out;
}

}  // namespace VelmoraRender
