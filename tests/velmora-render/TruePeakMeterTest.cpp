// True peak: crests between samples at every oversampling factor, and broadband noise against
// a far finer interpolation.
#include "MathConstants.h"
#include "RenderFixture.h"
#include "TruePeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using VelmoraRender::TruePeakMeter;

namespace {

using Velmora::kPi;

double truePeakDb(const std::vector<float>& signal, int rate, int chunk)
{
    TruePeakMeter meter(1, rate, chunk);
    for (std::size_t done = 0; done < signal.size(); done += chunk) {
        const float* channel = signal.data() + done;
        meter.add(&channel, static_cast<int>(std::min<std::size_t>(chunk, signal.size() - done)));
    }
    return 20.0 * std::log10(meter.peak());
}

// Faded in over its first 2000 samples: a tone that starts at full level overshoots between its
// first samples, which is a true peak of its own.
std::vector<float> sine(double hz, double amplitude, double phase, int rate, std::size_t frames)
{
    std::vector<float> s(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const double fade = n < 2000 ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(n) / 2000.0) : 1.0;
        s[n] = static_cast<float>(fade * amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(n) / rate + phase));
    }
    return s;
}

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The largest value of the signal interpolated 16 times with a sinc of +-64 samples.
double finePeakDb(const std::vector<float>& signal)
{
    std::vector<double> kernel(16 * 128);
    for (int p = 0; p < 16; ++p)
        for (int k = -63; k <= 64; ++k) {
            const double t = p / 16.0 - k;
            const double u = t / 65.0;
            const double sinc = t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            kernel[p * 128 + (k + 63)] = sinc * besselI0(10.0 * std::sqrt(1.0 - u * u)) / besselI0(10.0);
        }
    double peak = 0.0;
    for (std::size_t n = 63; n + 64 < signal.size(); ++n)
        for (int p = 0; p < 16; ++p) {
            double y = 0.0;
            for (int k = -63; k <= 64; ++k)
                y += signal[n + k] * kernel[p * 128 + (k + 63)];
            peak = std::max(peak, std::fabs(y));
        }
    return 20.0 * std::log10(peak);
}

}  // namespace

TEST(TruePeakMeter, FindsCrestsBetweenSamples)
{
    const struct {
        int rate;
        double hz, phase;
        int factor;
    } cases[] = {
        {48000, 12000, kPi / 4, 4},  // every sample 3 dB below the crests
        {48000, 997, 0.3, 4},
        {44100, 15000, 1.0, 4},
        {96000, 24000, kPi / 4, 2},
        {192000, 1000, 0.0, 1},      // sampled finely enough already
    };
    for (const auto& c : cases) {
        const std::vector<float> tone = sine(c.hz, 0.5, c.phase, c.rate, 20000);
        EXPECT_EQ(TruePeakMeter(1, c.rate, 64).oversampling(), c.factor);
        for (int chunk : {37, 4096})
            EXPECT_NEAR(truePeakDb(tone, c.rate, chunk), -6.02, c.factor == 1 ? 0.01 : 0.1)
                << c.hz << " Hz at " << c.rate << " Hz, chunks of " << chunk;
    }
}

// Noise up to 16 kHz, faded in and out, at 48 kHz, has crests between its samples. Four times as
// many points find them to a few tenths of a dB (a crest can fall between two of them).
TEST(TruePeakMeter, ReadsNoiseAsAFineInterpolationDoes)
{
    for (std::uint32_t seed : {9u, 10u, 11u}) {
        const std::vector<float> white = noise(3300, seed);
        std::vector<double> lowPass(301);  // at a third of the sample rate
        for (int k = -150; k <= 150; ++k) {
            const double t = k / 3.0;
            const double sinc = k == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            lowPass[k + 150] = sinc / 3.0 * besselI0(8.0 * std::sqrt(1.0 - (k / 151.0) * (k / 151.0))) / besselI0(8.0);
        }
        std::vector<float> band(3000, 0.0f);
        for (std::size_t n = 0; n < band.size(); ++n) {
            double sum = 0.0;
            for (int k = 0; k <= 300; ++k)
                sum += white[n + k] * lowPass[k];
            const double fade = std::min({1.0, n / 300.0, (band.size() - 1 - n) / 300.0});
            band[n] = static_cast<float>(sum * fade);
        }
        const double fine = finePeakDb(band);
        const double meter = truePeakDb(band, 48000, 1024);
        EXPECT_LE(meter, fine + 0.02) << seed;
        EXPECT_GE(meter, fine - 0.3) << seed;
    }
}
