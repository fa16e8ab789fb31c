// The headphone rendering end to end: velmora-render run as the command, through the built
// Velmora.vst3, with --binaural and the default HRTF set (KEMAR, measured at 44.1 kHz, so a
// 48 kHz render resamples it). Where a source is heard (level and time differences between the
// ears, the front/back cue of the pinnae), the file itself, the loudness lines, and the errors.
#include "MathConstants.h"
#include "RenderError.h"
#include "RenderFixture.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using VelmoraRender::ExitCode;

namespace {

using Velmora::kPi;
constexpr int kRate = 48000;
constexpr int kFrame = 2048;

// The mean power spectrum of a signal, Hann-windowed frames of kFrame samples, half overlapping.
std::vector<double> powerSpectrum(const std::vector<float>& signal)
{
    std::vector<double> power(kFrame / 2 + 1, 0.0);
    float* in = fftwf_alloc_real(kFrame);
    fftwf_complex* out = fftwf_alloc_complex(kFrame / 2 + 1);
    const fftwf_plan plan = fftwf_plan_dft_r2c_1d(kFrame, in, out, FFTW_ESTIMATE);
    for (std::size_t start = 0; start + kFrame <= signal.size(); start += kFrame / 2) {
        for (int i = 0; i < kFrame; ++i)
            in[i] = signal[start + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame));
        fftwf_execute(plan);
        for (int k = 0; k <= kFrame / 2; ++k)
            power[k] += double(out[k][0]) * out[k][0] + double(out[k][1]) * out[k][1];
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
    return power;
}

double bandDb(const std::vector<double>& power, double fromHz, double toHz)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * kRate / kFrame;
        if (hz >= fromHz && hz < toHz)
            sum += power[k];
    }
    return 10.0 * std::log10(sum);
}

double energyDb(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float s : signal)
        sum += double(s) * s;
    return 10.0 * std::log10(sum);
}

// The lag, in milliseconds, at which the right ear best matches the left one (positive: the
// left ear hears it first), searched within +-1.5 ms: the peak of the two ears' cross-correlation,
// of everything up to `belowHz` (from their cross-spectrum averaged over Hann-windowed frames).
double leadOfLeftEarMs(const std::vector<float>& left, const std::vector<float>& right, double belowHz = kRate / 2.0)
{
    constexpr int kSize = 4096;
    std::vector<double> re(kSize / 2 + 1, 0.0), im(kSize / 2 + 1, 0.0);
    float* in = fftwf_alloc_real(kSize);
    fftwf_complex* l = fftwf_alloc_complex(kSize / 2 + 1);
    fftwf_complex* r = fftwf_alloc_complex(kSize / 2 + 1);
    const fftwf_plan toL = fftwf_plan_dft_r2c_1d(kSize, in, l, FFTW_ESTIMATE);
    const fftwf_plan toR = fftwf_plan_dft_r2c_1d(kSize, in, r, FFTW_ESTIMATE);
    for (std::size_t start = 0; start + kSize <= left.size(); start += kSize / 2) {
        for (int i = 0; i < kSize; ++i)
            in[i] = left[start + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / kSize));
        fftwf_execute(toL);
        for (int i = 0; i < kSize; ++i)
            in[i] = right[start + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / kSize));
        fftwf_execute(toR);
        for (int k = 0; k * double(kRate) / kSize <= belowHz && k <= kSize / 2; ++k) {
            // conj(L) R: its inverse transform peaks at the lag by which R follows L.
            re[k] += double(l[k][0]) * r[k][0] + double(l[k][1]) * r[k][1];
            im[k] += double(l[k][0]) * r[k][1] - double(l[k][1]) * r[k][0];
        }
    }
    fftwf_destroy_plan(toL);
    fftwf_destroy_plan(toR);
    fftwf_free(in);
    fftwf_free(l);
    fftwf_free(r);
    const int most = kRate * 3 / 2000;
    double best = -1e300;
    int bestLag = 0;
    for (int lag = -most; lag <= most; ++lag) {
        double sum = 0.0;
        for (int k = 0; k <= kSize / 2; ++k) {
            const double w = 2.0 * kPi * k * lag / kSize;
            sum += re[k] * std::cos(w) - im[k] * std::sin(w);
        }
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return 1000.0 * bestLag / kRate;
}

std::string number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

class HeadphoneRender : public RenderFixture {
protected:
    HeadphoneRender() { throughPlugin = true; }

    void SetUp() override
    {
        RenderFixture::SetUp();
        writeAudio("noise.wav", {noise(kRate / 2, 7)});
    }

    // The two ears of a source of noise at (x, y), order `order`.
    Channels ears(double x, double y, int order = 3, const std::string& decoder = "magls")
    {
        const std::string name =
            "hp-" + number(x) + "-" + number(y) + "-" + std::to_string(order) + "-" + decoder + ".wav";
        render({path("noise.wav"), "--order", std::to_string(order), "--x", number(x), "--y", number(y), "--binaural",
                path(name), "--decoder", decoder});
        return readAudio(name).channels;
    }
};

TEST_F(HeadphoneRender, ASourceOnTheLeftIsLouderAndEarlierInTheLeftEar)
{
    // Below 1.5 kHz, where the time difference is what hearing uses, for both decoders; over
    // the whole band for the ring only: the fitted decoder keeps the responses' phase only
    // below its cut-off and spends its freedom above it on the levels.
    for (const std::string decoder : {"magls", "ring"}) {
        const Channels left = ears(0, 4, 3, decoder);
        const double ild = bandDb(powerSpectrum(left[0]), 1000, 4000) - bandDb(powerSpectrum(left[1]), 1000, 4000);
        EXPECT_GE(ild, 6.0) << decoder;
        const double lead = leadOfLeftEarMs(left[0], left[1]);
        if (decoder == "ring") {
            EXPECT_GE(lead, 0.4);
            EXPECT_LE(lead, 0.9);
        }
        const double lowLead = leadOfLeftEarMs(left[0], left[1], 1500.0);
        EXPECT_GE(lowLead, 0.4) << decoder;
        EXPECT_LE(lowLead, 0.9) << decoder;

        // Mirrored: the right ear leads.
        const Channels right = ears(0, -4, 3, decoder);
        EXPECT_LE(bandDb(powerSpectrum(right[0]), 1000, 4000) - bandDb(powerSpectrum(right[1]), 1000, 4000), -6.0)
            << decoder;
        EXPECT_NEAR(leadOfLeftEarMs(right[0], right[1]), -lead, 0.05) << decoder;
        EXPECT_NEAR(leadOfLeftEarMs(right[0], right[1], 1500.0), -lowLead, 0.05) << decoder;
    }
}

TEST_F(HeadphoneRender, FrontAndBackReachBothEarsAlikeButSoundDifferent)
{
    const Channels front = ears(4, 0);
    const Channels back = ears(-4, 0);
    EXPECT_NEAR(energyDb(front[0]), energyDb(front[1]), 1.0);
    EXPECT_NEAR(energyDb(back[0]), energyDb(back[1]), 1.0);
    // The pinnae shade what comes from behind: some band above 2 kHz differs by several dB.
    const std::vector<double> f = powerSpectrum(front[0]), b = powerSpectrum(back[0]);
    double widest = 0.0;
    for (double from = 2000; from < 16000; from *= 1.26)
        widest = std::max(widest, std::fabs(bandDb(f, from, from * 1.26) - bandDb(b, from, from * 1.26)));
    EXPECT_GE(widest, 3.0);
}

TEST_F(HeadphoneRender, EveryOrderPutsTheLeftSourceLeft)
{
    for (int order = 1; order <= 3; ++order) {
        const Channels left = ears(0, 4, order);
        EXPECT_GE(bandDb(powerSpectrum(left[0]), 1000, 4000) - bandDb(powerSpectrum(left[1]), 1000, 4000), 3.0)
            << "order " << order;
        // Below 1.5 kHz: above it the lower orders blur the time difference.
        const double lead = leadOfLeftEarMs(left[0], left[1], 1500.0);
        EXPECT_GE(lead, 0.3) << "order " << order;
        EXPECT_LE(lead, 0.9) << "order " << order;
    }
}

// Two float channels at the render's rate, exactly as long as the Ambisonic file, at 48 kHz (the
// set resampled) and at 44.1 kHz (the set as measured); FuMa output does not change them.
TEST_F(HeadphoneRender, TheFileMatchesTheAmbisonicOneInRateAndLength)
{
    for (int rate : {44100, 48000}) {
        writeAudio("in.wav", {noise(10007, 3)}, rate);
        render({path("in.wav"), "--binaural", path("hp.wav"), "--orbit", "0.1"});
        const AudioFile amb = readAudio("out.wav");
        const AudioFile hp = readAudio("hp.wav");
        EXPECT_EQ(hp.info.channels, 2) << rate;
        EXPECT_EQ(hp.info.samplerate, rate);
        EXPECT_EQ(hp.info.frames, amb.info.frames) << rate;
        EXPECT_EQ(hp.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT) << rate;

        render({path("in.wav"), "--binaural", path("hp-fuma.wav"), "--orbit", "0.1", "--order", "1", "--fuma"},
               "fuma.wav");
        render({path("in.wav"), "--binaural", path("hp-first.wav"), "--orbit", "0.1", "--order", "1"}, "first.wav");
        EXPECT_EQ(firstDifference(readAudio("hp-fuma.wav").channels, readAudio("hp-first.wav").channels), "") << rate;
    }
}

// The BS.1770 reference: 1 kHz at -20 dBFS reads -23.0 LUFS, on the source and on W (which
// carries the source as it is), and the headphone mix is measured with its true peak.
TEST_F(HeadphoneRender, TheSummarySaysHowLoudTheSourceWAndTheHeadphonesAre)
{
    std::vector<float> tone(kRate * 5);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = static_cast<float>(0.1 * std::sin(2.0 * kPi * 1000.0 * n / kRate));
    writeAudio("tone.wav", {tone});
    const CommandResult result =
        run({path("tone.wav"), "-o", path("out.wav"), "--x", "0", "--y", "4", "--binaural", path("hp.wav")});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::size_t at = result.out.find("\nloudness: ");
    ASSERT_NE(at, std::string::npos) << result.out;
    double source = 0.0, w = 0.0, headphones = 0.0, truePeak = 0.0;
    ASSERT_EQ(std::sscanf(result.out.c_str() + at, "\nloudness: source %lf LUFS, W %lf LUFS, headphones %lf LUFS, true peak %lf dBTP",
                          &source, &w, &headphones, &truePeak),
              4)
        << result.out;
    EXPECT_NEAR(source, -23.0, 0.1);
    EXPECT_NEAR(w, -23.0, 0.1);
    // The left ear is the louder: its peak is what the true peak shows.
    const Channels hp = readAudio("hp.wav").channels;
    float peak = 0.0f;
    for (float s : hp[0])
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(truePeak, 20.0 * std::log10(peak), 0.1);
    EXPECT_LT(headphones, 0.0);

    // Without --binaural only the source and W; a silent source is called silent.
    writeAudio("silence.wav", {std::vector<float>(kRate, 0.0f)});
    const CommandResult quiet = run({path("silence.wav"), "-o", path("out.wav")});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_NE(quiet.out.find("\nloudness: source silent, W silent\n"), std::string::npos) << quiet.out;
}

TEST_F(HeadphoneRender, ASetThatCannotServeIsRefusedAndNothingIsWritten)
{
    writeText("notes.sofa", "no impulse responses here\n");
    const struct {
        std::vector<std::string> args;
        ExitCode code;
        std::string message;
    } cases[] = {
        {{"--hrtf", path("missing.sofa")}, ExitCode::badHrtf, "HRTF set " + path("missing.sofa") + ": cannot read it"},
        {{"--hrtf", path("notes.sofa")}, ExitCode::badHrtf, "it is not a SOFA file"},
        {{"--hrtf", std::string(VELMORA_SOFA_FIXTURES) + "/elevated.sofa"}, ExitCode::badHrtf,
         "no measurement at ear height"},
        {{"--plot", path("hp.wav")}, ExitCode::usage, "--plot and --binaural name the same file"},
        {{"--save-state", path("noise.wav")}, ExitCode::usage, "would overwrite the input"},
    };
    const std::set<std::string> before = files();
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("noise.wav"), "-o", path("out.wav"), "--binaural", path("hp.wav")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandResult result = run(args);
        EXPECT_EQ(result.code, static_cast<int>(c.code)) << c.message << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(files(), before) << c.message;
    }
    const CommandResult noBinaural = run({path("noise.wav"), "-o", path("out.wav"), "--hrtf", path("notes.sofa")});
    EXPECT_EQ(noBinaural.code, static_cast<int>(ExitCode::usage));
    EXPECT_NE(noBinaural.err.find("--hrtf requires --binaural"), std::string::npos) << noBinaural.err;
}

// The designed filters are kept for the process by set and design: asking for the other decoder
// designs its own, and asking again gets the first one's exact output.
TEST_F(HeadphoneRender, EachDecoderRendersItsOwnFiltersFromTheCache)
{
    const Channels ring = ears(3, 2, 2, "ring");
    const Channels magls = ears(3, 2, 2, "magls");
    EXPECT_NE(firstDifference(ring, magls), "");
    render({path("noise.wav"), "--order", "2", "--x", "3", "--y", "2", "--binaural", path("again.wav"), "--decoder",
            "ring"});
    EXPECT_EQ(firstDifference(readAudio("again.wav").channels, ring), "");
    render({path("noise.wav"), "--order", "2", "--x", "3", "--y", "2", "--binaural", path("covariance.wav"),
            "--covariance"});
    EXPECT_NE(firstDifference(readAudio("covariance.wav").channels, magls), "");
}

// --timing names the decoder that made the headphone filters beside the headphones' time, and
// only when there is a headphone file.
TEST_F(HeadphoneRender, TimingNamesTheDecoderOfTheFilters)
{
    for (const std::string decoder : {"magls", "ring"}) {
        const CommandResult timed = run({path("noise.wav"), "-o", path("out.wav"), "--binaural", path("hp.wav"),
                                         "--decoder", decoder, "--timing", "--quiet"});
        ASSERT_EQ(timed.code, 0) << timed.err;
        EXPECT_NE(timed.err.find("s (" + decoder + " filters "), std::string::npos) << timed.err;
        EXPECT_NE(timed.err.find("loudness "), std::string::npos) << timed.err;
    }
    const CommandResult plain = run({path("noise.wav"), "-o", path("out.wav"), "--timing", "--quiet"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err.find("filters"), std::string::npos) << plain.err;
}

TEST_F(HeadphoneRender, DecoderOptionsThatCannotApplyAreUsageErrors)
{
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--binaural", path("hp.wav"), "--decoder", "nearest"}, R"(--decoder: must be "magls" or "ring", not "nearest")"},
        {{"--decoder", "ring"}, "--decoder requires --binaural"},
        {{"--covariance"}, "--covariance requires --binaural"},
        {{"--binaural", path("hp.wav"), "--decoder", "ring", "--covariance"},
         "--covariance: only the magls decoder takes it"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("noise.wav"), "-o", path("out.wav")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandResult result = run(args);
        EXPECT_EQ(result.code, static_cast<int>(ExitCode::usage)) << c.message << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// --decoder ring renders exactly what the renderer rendered before the fitted decoder came (the
// digest was taken when the two were compared byte for byte, at orders 1 to 3, 44.1 and 48 kHz;
// the same in the GCC, sanitizer and Clang builds).
TEST_F(HeadphoneRender, TheRingDecoderKeepsItsBytes)
{
    render({path("noise.wav"), "--orbit", "0.4", "--binaural", path("ring.wav"), "--decoder", "ring"});
    const Channels hp = readAudio("ring.wav").channels;
    std::uint64_t digest = 1469598103934665603ull;
    for (const std::vector<float>& ear : hp)
        for (float s : ear) {
            unsigned char bytes[sizeof s];
            std::memcpy(bytes, &s, sizeof s);
            for (unsigned char b : bytes)
                digest = (digest ^ b) * 1099511628211ull;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    EXPECT_EQ(std::string(text), "47b9f3d1b90c9751");
}
