// The HRIR resampler keeps a response's frequency response (gain and delay) across rates.
#include "HrirResampler.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

using VelmoraRender::resampleImpulseResponse;

namespace {

using Velmora::kPi;

// The response's value at `hz`, for samples at `rate`.
std::complex<double> responseAt(const std::vector<float>& h, double rate, double hz)
{
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += static_cast<double>(h[n]) * std::polar(1.0, -2.0 * kPi * hz * static_cast<double>(n) / rate);
    return sum;
}

// A head-like response: silence (longer than the resampler's kernel reaches back), then a
// decaying noise burst.
std::vector<float> burst(std::size_t length)
{
    std::vector<float> h(length, 0.0f);
    std::uint32_t state = 12345;
    for (std::size_t n = 150; n < length; ++n) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        h[n] = static_cast<float>(white * std::exp(-static_cast<double>(n - 150) / 30.0));
    }
    return h;
}

}  // namespace

TEST(HrirResampler, EqualRatesAndWholeDelaysShiftTheSamplesUnchanged)
{
    const std::vector<float> h = burst(200);
    EXPECT_EQ(resampleImpulseResponse(h, 48000, 48000), h);
    const std::vector<float> shifted = resampleImpulseResponse(h, 48000, 48000, 3.0);
    ASSERT_EQ(shifted.size(), 203u);
    EXPECT_EQ(std::vector<float>(shifted.begin() + 3, shifted.end()), h);
}

// Up and down, with and without a fractional delay of the set: the resampled response has the
// original's gain and phase (the delay included) throughout the audible band.
TEST(HrirResampler, KeepsGainAndPhaseAcrossRates)
{
    const std::vector<float> h = burst(400);
    const struct {
        double from, to, delay;
    } cases[] = {{44100, 48000, 0.0}, {48000, 44100, 0.0}, {44100, 96000, 2.5}, {96000, 48000, 7.25}};
    for (const auto& c : cases) {
        const std::vector<float> out = resampleImpulseResponse(h, c.from, c.to, c.delay);
        EXPECT_EQ(out.size(), static_cast<std::size_t>(std::ceil((400 + c.delay) * c.to / c.from - 1e-9)));
        for (double hz : {100.0, 1000.0, 4000.0, 10000.0, 16000.0, 19000.0}) {
            const std::complex<double> want =
                responseAt(h, c.from, hz) * std::polar(1.0, -2.0 * kPi * hz * c.delay / c.from);
            const std::complex<double> got = responseAt(out, c.to, hz);
            EXPECT_NEAR(20.0 * std::log10(std::abs(got) / std::abs(want)), 0.0, 0.05)
                << c.from << " -> " << c.to << " Hz at " << hz << " Hz";
            EXPECT_NEAR(std::arg(got / want), 0.0, 0.01) << c.from << " -> " << c.to << " Hz at " << hz << " Hz";
        }
    }
}

// What lies above the new Nyquist frequency is removed, not folded back into the audible band.
TEST(HrirResampler, DownsamplingDoesNotAlias)
{
    // A 23 kHz ringing at 96 kHz, which 44.1 kHz cannot hold.
    std::vector<float> h(512);
    for (std::size_t n = 0; n < h.size(); ++n)
        h[n] = static_cast<float>(std::sin(2.0 * kPi * 23000.0 * n / 96000.0) * std::exp(-(n - 256.0) * (n - 256.0) / 8000.0));
    const std::vector<float> out = resampleImpulseResponse(h, 96000, 44100);
    const double in = std::abs(responseAt(h, 96000, 23000.0));
    EXPECT_LT(std::abs(responseAt(out, 44100, 44100.0 - 23000.0)), in * 1e-3);
}
