// Integrated loudness and true peak against the BS.1770 reference figures and libebur128's own
// gating.
#include "LoudnessMeter.h"
#include "MathConstants.h"
#include "RenderError.h"
#include "RenderFixture.h"

#include <ebur128.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

using VelmoraRender::LoudnessMeter;

namespace {

using Velmora::kPi;

std::vector<float> sine(double hz, double amplitude, double phase, int rate, double seconds)
{
    std::vector<float> s(static_cast<std::size_t>(rate * seconds));
    for (std::size_t n = 0; n < s.size(); ++n)
        s[n] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(n) / rate + phase));
    return s;
}

}  // namespace

// A 1 kHz sine at -20 dBFS in one channel is the reference: -23.0 LUFS. In both channels of a
// pair it is 3 dB louder. Fed in uneven pieces, at 44.1 and 48 kHz.
TEST(LoudnessMeter, OneKilohertzAtMinus20DbfsReadsMinus23Lufs)
{
    for (int rate : {44100, 48000}) {
        const std::vector<float> tone = sine(1000.0, 0.1, 0.0, rate, 10.0);
        LoudnessMeter mono(1, rate, false, 1000);
        LoudnessMeter stereo(2, rate, true, 1000);
        for (std::size_t done = 0; done < tone.size(); done += 2999) {
            const int n = static_cast<int>(std::min<std::size_t>(2999, tone.size() - done));
            const float* one[1] = {tone.data() + done};
            const float* two[2] = {tone.data() + done, tone.data() + done};
            mono.add(one, n);
            stereo.add(two, n);
        }
        EXPECT_NEAR(mono.integrated(), -23.0, 0.1) << rate;
        EXPECT_NEAR(stereo.integrated(), -23.0 + 10.0 * std::log10(2.0), 0.1) << rate;
        EXPECT_NEAR(20.0 * std::log10(stereo.truePeak()), -20.0, 0.1) << rate;
    }
}

TEST(LoudnessMeter, SilenceHasNoLoudness)
{
    const std::vector<float> silence(48000 * 3, 0.0f);
    LoudnessMeter meter(2, 48000, true, 48000);
    const float* two[2] = {silence.data(), silence.data()};
    meter.add(two, static_cast<int>(silence.size()));
    EXPECT_EQ(meter.integrated(), -INFINITY);
    EXPECT_EQ(meter.truePeak(), 0.0);
}

// A sine at a quarter of the sample rate, sampled 45 degrees off its crests: every sample is at
// 0.707, the wave between them reaches 1. The true peak finds the crest.
TEST(LoudnessMeter, TruePeakFindsCrestsBetweenSamples)
{
    const std::vector<float> tone = sine(12000.0, 1.0, kPi / 4.0, 48000, 1.0);
    LoudnessMeter meter(2, 48000, true, 4800);
    const float* two[2] = {tone.data(), tone.data()};
    meter.add(two, static_cast<int>(tone.size()));
    EXPECT_NEAR(20.0 * std::log10(meter.truePeak()), 0.0, 0.5);
}

// The relative gate: ten seconds of the reference tone and ten seconds 20 dB quieter. The quiet
// part lies more than 10 LU below the whole and is left out (with it the reading would be -26.0),
// so the reading is the loud part's, but for the three blocks across the step (-0.07 LU).
TEST(LoudnessMeter, GatesWhatLiesTenLuBelowTheRest)
{
    std::vector<float> tone = sine(1000.0, 0.1, 0.0, 48000, 20.0);
    for (std::size_t n = tone.size() / 2; n < tone.size(); ++n)
        tone[n] *= 0.1f;
    LoudnessMeter meter(1, 48000, false, 4096);
    for (std::size_t done = 0; done < tone.size(); done += 4096) {
        const float* one[1] = {tone.data() + done};
        meter.add(one, static_cast<int>(std::min<std::size_t>(4096, tone.size() - done)));
    }
    EXPECT_NEAR(meter.integrated(), -23.07, 0.01);
}

// The same reading as libebur128's own gating (which keeps every block) on noise of several levels,
// at rates whose 100 ms are a whole number of frames (where the meter sums the blocks hop by hop)
// and one whose are not (11025 Hz, where it takes libebur128's momentary loudness).
TEST(LoudnessMeter, AgreesWithLibebur128sOwnGating)
{
    for (int rate : {48000, 44100, 11025})
        for (float level : {1.0f, 0.05f, 0.002f}) {
            std::vector<float> left = noise(rate * 4, 3), right = noise(rate * 4, 4);
            for (std::size_t n = 0; n < left.size(); ++n) {
                const float swell =
                    static_cast<float>(0.2 + std::fabs(std::sin(static_cast<double>(n) * 1.6 / rate)));
                left[n] *= level * swell;
                right[n] *= level * swell;
            }
            LoudnessMeter meter(2, rate, false, 1000);
            ebur128_state* reference = ebur128_init(2, rate, EBUR128_MODE_I);
            std::vector<float> frames;
            for (std::size_t n = 0; n < left.size(); ++n)
                frames.insert(frames.end(), {left[n], right[n]});
            ebur128_add_frames_float(reference, frames.data(), left.size());
            double expected = 0.0;
            ebur128_loudness_global(reference, &expected);
            ebur128_destroy(&reference);
            const float* both[2] = {left.data(), right.data()};
            meter.add(both, static_cast<int>(left.size()));
            EXPECT_NEAR(meter.integrated(), expected, 0.01) << rate << " Hz, level " << level;
        }
}

// However loud a finite signal is, it is measured: the reference tone raised by up to 720 dB
// reads the reference plus the gain, not "silent"; only a meter that saw nothing above the
// absolute gate is silent.
TEST(LoudnessMeter, ALoudSignalIsMeasuredNotSilent)
{
    const std::vector<float> reference = sine(1000.0, 0.1, 0.0, 48000, 3.0);
    for (double gainDb : {0.0, 80.0, 100.0, 300.0, 720.0}) {
        std::vector<float> tone = reference;
        const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
        for (float& s : tone)
            s *= gain;
        LoudnessMeter mono(1, 48000, false, 4800);
        LoudnessMeter stereo(2, 48000, true, 4800);
        const float* one[1] = {tone.data()};
        const float* two[2] = {tone.data(), tone.data()};
        mono.add(one, static_cast<int>(tone.size()));
        stereo.add(two, static_cast<int>(tone.size()));
        EXPECT_NEAR(mono.integrated(), -23.0 + gainDb, 0.1) << gainDb;
        EXPECT_NEAR(stereo.integrated(), -23.0 + gainDb + 10.0 * std::log10(2.0), 0.1) << gainDb;
        EXPECT_NEAR(20.0 * std::log10(stereo.truePeak()), -20.0 + gainDb, 0.1) << gainDb;
    }
}

// Where the K-weighting cannot be built the loudness is unavailable, said as such; the true peak
// is measured at any rate.
TEST(LoudnessMeter, LoudnessIsUnavailableWhereItCannotBeFiltered)
{
    for (int rate : {1, 16, 1000, 2000, 3364}) {
        const std::vector<float> tone = sine(rate / 4.0, 0.5, 0.0, rate, 5.0);
        LoudnessMeter meter(2, rate, true, 1024);
        const float* two[2] = {tone.data(), tone.data()};
        for (std::size_t done = 0; done < tone.size(); done += 1024)
            meter.add(two, static_cast<int>(std::min<std::size_t>(1024, tone.size() - done)));
        EXPECT_FALSE(meter.available()) << rate;
        EXPECT_TRUE(std::isnan(meter.integrated())) << rate;
        EXPECT_NEAR(meter.truePeak(), 0.5, 0.05) << rate;
    }
    EXPECT_EQ(VelmoraRender::loudnessText(std::nan("")), "unavailable");
    EXPECT_EQ(VelmoraRender::loudnessText(-INFINITY), "silent");
    EXPECT_EQ(VelmoraRender::loudnessText(97.04), "97.0 LUFS");
    EXPECT_EQ(VelmoraRender::truePeakText(INFINITY), "beyond what a float holds");
    EXPECT_EQ(VelmoraRender::truePeakText(1e35), "700.0 dBTP");
}

class LoudSource : public RenderFixture {};

// The command's summary: a full-scale sine raised by 100 dB reads W and the headphones loud, and
// a gain beyond what a float holds is an error, not a silent file.
TEST_F(LoudSource, TheSummaryMeasuresALoudRenderAndRefusesAnOverflowingOne)
{
    writeAudio("tone.wav", {sine(1000.0, 1.0, 0.0, 48000, 2.0)});
    const CommandResult loud = run({path("tone.wav"), "-o", path("out.wav"), "--order", "1", "--gain", "100",
                                    "--binaural", path("hp.wav")});
    ASSERT_EQ(loud.code, 0) << loud.err;
    double source = 0.0, w = 0.0, headphones = 0.0, truePeak = 0.0;
    const std::size_t at = loud.out.find("loudness: ");
    ASSERT_NE(at, std::string::npos) << loud.out;
    ASSERT_EQ(std::sscanf(loud.out.c_str() + at,
                          "loudness: source %lf LUFS, W %lf LUFS, headphones %lf LUFS, true peak %lf dBTP", &source,
                          &w, &headphones, &truePeak),
              4)
        << loud.out;
    EXPECT_NEAR(source, -3.0, 0.1);
    EXPECT_NEAR(w, 97.0, 0.1);
    EXPECT_GT(headphones, 90.0);
    EXPECT_GT(truePeak, 95.0);

    for (const char* gain : {"775", "800"}) {
        const CommandResult over = run({path("tone.wav"), "-o", path("over.wav"), "--order", "1", "--gain", gain});
        EXPECT_EQ(over.code, static_cast<int>(VelmoraRender::ExitCode::outputNotFinite)) << gain << over.out;
        EXPECT_NE(over.err.find("would not be finite"), std::string::npos) << over.err;
        EXPECT_EQ(over.err.find('\n'), over.err.size() - 1) << over.err;
    }
}
