/*
 * Measures the average power of a set of ear filters by FFT, turns its smoothed inverse into a
 * short symmetric FIR, and convolves that FIR into the filters. One Transform serves both
 * directions on the same buffers, so the power is gathered in a separate vector before the gain
 * goes back through them. Designing only reads the filters; applying changes them, and each
 * application adds length and delay again.
 */
#include "DiffuseFieldEqualiser.h"

#include "KaiserWindow.h"
#include "RealTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <vector>


namespace VelmoraRender {

namespace {

constexpr double kLargestCorrection = 3.981071705534972;  // 12 dB from the median, as an amplitude
constexpr double kKaiserBeta = 6.0;


// The equaliser's spectra, on real transforms of one size.
class Transform {
public:
    explicit Transform(int size) : transform_(size) {}

    int bins() const { return transform_.bins(); }

    // Adds weight x |spectrum of `response`|^2 into `power`.
    void addPower(const std::vector<float>& response, double weight, std::vector<double>& power)
    {
        const int size = transform_.size();
        double* time = transform_.time();
        // The buffer still holds the previous response, so it is cleared first; a response longer
        // than the transform is cut to its size.
        std::fill(time, time + size, 0.0);
        std::copy(response.begin(), response.begin() + std::min<std::ptrdiff_t>(response.size(), size), time);
        transform_.forward();
        const fftw_complex* spectrum = transform_.spectrum();
        for (int k = 0; k < bins(); ++k)
            power[k] += weight * (spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1]);
    }

    // The zero-phase response of the real, even spectrum `gain`: time[n] for n around 0 (negative
    // n at the end), scaled to unit-gain convention.
    const double* zeroPhase(const std::vector<double>& gain)
    {
        // FFTW's inverse is unscaled, hence the division by the size. The returned pointer is the
        // transform's own buffer, valid until its next use.
        fftw_complex* spectrum = transform_.spectrum();
        for (int k = 0; k < bins(); ++k) {
            spectrum[k][0] = gain[k] / transform_.size();
            spectrum[k][1] = 0.0;
        }
        transform_.inverse();
        return transform_.time();
    }

private:
    RealTransform transform_;
};

int transformSizeFor(int length)
{
    int size = 4096;
    // Room for filter plus equaliser, twice over: 1793 samples still fit 4096 (2 x 2048), 1794
    // take 8192.
    while (size < 2 * (length + kEqualiserTaps))
        size *= 2;
    return size;
}

std::vector<double> renderingPower(Transform& transform, const HeadphoneFilters& filters)
{
    // Channel powers add without cross terms because different cosines and sines average to zero
    // over the circle; the 0.5 below averages the two ears.
    std::vector<double> power(transform.bins(), 0.0);
    for (int acn = 0; acn < channelCountForOrder(filters.order); ++acn) {
        // The mean square of the channel on the circle: its SN3D factor squared, times 1 for the
        // constant and 1/2 for every cos or sin.
        const CircularTerm term = circularTerm(acn);
        const double meanSquare = term.factor * term.factor * (term.m == 0 ? 1.0 : 0.5);
        for (int ear = 0; ear < 2; ++ear)
            if (!filters.filters[acn][ear].empty())
                transform.addPower(filters.filters[acn][ear], 0.5 * meanSquare, power);
    }
    return power;
}

}  // namespace

std::vector<double> diffuseFieldPower(const HeadphoneFilters& filters, int size)
{
    Transform transform(size);
    return renderingPower(transform, filters);
}

std::vector<float> diffuseFieldEqualiser(const HeadphoneFilters& filters, double top)
{
    const int size = transformSizeFor(filters.length);
    Transform transform(size);
    const std::vector<double> power = renderingPower(transform, filters);

    // The correction per bin, from the power summed over a third of an octave around it.
    const int bins = transform.bins();
    const double hzPerBin = filters.sampleRate / size;
    // Starting at bin 1 or above leaves DC out, and last never falls below first, so the median
    // has at least one value. At 48 kHz and size 4096 a bin is 11.72 Hz, giving first = 13 and,
    // for a top of 14 kHz or more, last = 1194.
    const int first = std::clamp(static_cast<int>(std::lround(kLowestHz / hzPerBin)), 1, bins - 1);
    const int last = std::clamp(static_cast<int>(std::min(top, kHighestHz) / hzPerBin), first, bins - 1);
    std::vector<double> gain(bins, 1.0);
    for (int k = first; k <= last; ++k) {
        // A sixth of an octave each way: k = 100 sums bins 89 to 113, and the gain is the inverse
        // RMS of those 25. Past the end the last bin is repeated, so the count still matches the
        // sum.
        const int from = static_cast<int>(std::floor(k * std::pow(2.0, -1.0 / 6.0)));
        const int to = std::max(from, static_cast<int>(std::ceil(k * std::pow(2.0, 1.0 / 6.0))));
        double sum = 0.0;
        for (int j = from; j <= to; ++j)
            sum += power[std::min(j, bins - 1)];
        gain[k] = sum > 0.0 ? std::sqrt((to - from + 1) / sum) : 1.0;
    }
    std::vector<double> sorted(gain.begin() + first, gain.begin() + last + 1);
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (int k = 0; k < bins; ++k) {
        const double held = gain[std::clamp(k, first, last)];
        gain[k] = std::clamp(held, median / kLargestCorrection, median * kLargestCorrection);
    }

    const double* impulse = transform.zeroPhase(gain);
    std::vector<float> taps(kEqualiserTaps);
    const int half = kEqualiserTaps / 2;
    for (int n = -half; n <= half; ++n) {
        // Dividing by half + 1 keeps u within 127/128, so the end taps stay inside the window.
        // Negative n wraps to the buffer's end, and n = 0 lands on tap 127.
        const double u = static_cast<double>(n) / (half + 1);
        const double window = KaiserWindow::at(u, kKaiserBeta);
        taps[static_cast<std::size_t>(n + half)] = static_cast<float>(impulse[(n + size) % size] * window);
    }
    return taps;
}

void applyEqualiser(HeadphoneFilters& filters, const std::vector<float>& equaliser)
{
    // Full convolution length, 254 more than before for 255 taps. No filter may be longer than
    // filters.length, or out would be overrun; shorter ones come out zero-padded to the common
    // length.
    const std::size_t length = static_cast<std::size_t>(filters.length) + equaliser.size() - 1;
    for (auto& channel : filters.filters)
        for (std::vector<float>& filter : channel) {
            if (filter.empty())
                continue;
            std::vector<double> out(length, 0.0);
            for (std::size_t i = 0; i < filter.size(); ++i)
                for (std::size_t j = 0; j < equaliser.size(); ++j)
                    out[i + j] += static_cast<double>(filter[i]) * equaliser[j];
            filter.assign(out.begin(), out.end());
        }
    filters.length = static_cast<int>(length);
    filters.delay += static_cast<int>(equaliser.size() / 2);
}

}  // namespace VelmoraRender
