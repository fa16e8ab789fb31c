/*
 * Renders one fixed noise from each requested direction, convolves the same noise with the
 * measured pair nearest that direction, and reduces the differences between the two to
 * per-direction errors and worst-case figures. One Transform serves the whole measurement:
 * earSpectra turns a stereo signal into summed ear powers and a cross-spectrum, from which come
 * octave band levels and the lag between the ears. Rendered levels are divided by the
 * diffuse-field average of the designed filters and reference levels by that of the set, so both
 * averages are computed before any direction. Coherence comes from the filters and measurements
 * alone.
 */
#include "HeadphoneAccuracy.h"

#include "CircularHarmonics.h"
#include "DiffuseFieldEqualiser.h"
#include "FftwPlanning.h"
#include "HrtfSet.h"
#include "MagLsDecoder.h"
#include "MathConstants.h"
#include "PartitionedConvolver.h"
#include "RenderError.h"
#include "Renderer.h"

#include <fftw3.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numeric>
#include <stdexcept>

namespace VelmoraRender {

namespace {

using Velmora::kPi;
// Transform length in samples. At 44100 Hz a bin is 44100 / 4096 = 10.8 Hz wide, so the lowest
// octave, 88.4 to 176.8 Hz, still holds the 8 bins 9 to 16. Impulse responses longer than this are
// cut off in Transform::of.
constexpr int kFrame = 4096;
constexpr double kItdBelowHz = 1500.0;
// Lags are searched this far to either side, about twice the largest delay a human head causes.
constexpr double kLongestLagSeconds = 0.0015;

using Complex = std::complex<double>;
using Stereo = std::array<std::vector<float>, 2>;

// The seed is fixed, so the same length gives the same samples and figures can be compared between
// runs. The top 24 bits of the state, which a float holds exactly, are scaled to [0, 1) and
// shifted to [-0.5, 0.5).
std::vector<float> noise(std::size_t frames)
{
    std::vector<float> samples(frames);
    std::uint32_t state = 12345u;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

void writeMono(const std::string& path, const std::vector<float>& samples, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    // Float samples, so the file the renderer is given holds the same values that throughPair
    // convolves.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

Stereo readStereo(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr || info.channels != 2)
        throw std::runtime_error("cannot read the headphone file " + path);
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    Stereo ears;
    for (int ear = 0; ear < 2; ++ear) {
        ears[ear].resize(static_cast<std::size_t>(info.frames));
        // Samples alternate left, right: frame 3 of the right ear is at index 2 * 3 + 1 = 7.
        for (sf_count_t i = 0; i < info.frames; ++i)
            ears[ear][static_cast<std::size_t>(i)] = interleaved[static_cast<std::size_t>(2 * i + ear)];
    }
    return ears;
}

// The noise heard through one measured pair.
Stereo throughPair(const std::vector<float>& source, const HrirPair& pair)
{
    PartitionedConvolver convolver({{pair.left, pair.right}}, PartitionedConvolver::partitionSizeFor(
                                                                   static_cast<int>(pair.left.size())));
    Stereo ears;
    ears[0].resize(source.size());
    ears[1].resize(source.size());
    const float* in[1] = {source.data()};
    float* out[2] = {ears[0].data(), ears[1].data()};
    // The whole noise goes through in one call and the output is as long as the input, so the
    // filter's tail after the last sample is not kept.
    convolver.process(in, out, static_cast<int>(source.size()));
    return ears;
}

// Real transforms of kFrame samples.
class Transform {
public:
    // The plan is tied to these two buffers, so they are allocated first and must outlive it.
    // FFTW's planner is not thread-safe, hence the lock; FFTW_ESTIMATE plans without timing trial
    // runs.
    Transform()
    {
        time_ = fftw_alloc_real(kFrame);
        spectrum_ = fftw_alloc_complex(kFrame / 2 + 1);
        std::lock_guard<std::mutex> guard(fftwPlannerLock());
        plan_ = fftw_plan_dft_r2c_1d(kFrame, time_, spectrum_, FFTW_ESTIMATE);
    }
    ~Transform()
    {
        {
            // Destroying a plan also touches the planner's shared state. The inner scope releases
            // the lock before the buffers are freed, which does not need it.
            std::lock_guard<std::mutex> guard(fftwPlannerLock());
            fftw_destroy_plan(plan_);
        }
        fftw_free(time_);
        fftw_free(spectrum_);
    }
    // A copy would destroy the same plan and free the same buffers a second time.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The spectrum of signal[from ..], times `window` when given, zero-padded.
    std::vector<Complex> of(const float* signal, std::size_t length, bool window)
    {
        for (int i = 0; i < kFrame; ++i) {
            // The Hann window spans kFrame samples whatever `length` is: 0 at sample 0, 1 at
            // sample 2048. Copies shifted by half a frame add up to a constant, which suits the
            // hop in earSpectra.
            const double w = window ? 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame) : 1.0;
            time_[i] = static_cast<std::size_t>(i) < length ? signal[i] * w : 0.0;
        }
        // Works on the object's own buffers, so one Transform cannot serve two calls at once; the
        // result is copied out before the next call overwrites it.
        fftw_execute(plan_);
        std::vector<Complex> result(kFrame / 2 + 1);
        for (int k = 0; k <= kFrame / 2; ++k)
            result[static_cast<std::size_t>(k)] = {spectrum_[k][0], spectrum_[k][1]};
        return result;
    }

private:
    double* time_;
    fftw_complex* spectrum_;
    fftw_plan plan_;
};

// Welch averages of the two ears: their powers and their cross-spectrum conj(L) R.
struct EarSpectra {
    std::vector<double> power[2];
    std::vector<Complex> cross;
};

// Steps through the signal in frames overlapping by half, from sample `skip` on. Frames are added
// up and not divided by their number, so absolute levels compare only between signals of equal
// frame count, while ratios between bands or ears do not depend on it. With 88200 samples and a
// skip of 4096 the starts run from 4096 to 83968, 40 frames; fewer than 8192 samples give none and
// leave the spectra zero. Both ears must be equally long.
EarSpectra earSpectra(Transform& transform, const Stereo& ears, int skip)
{
    EarSpectra s;
    s.power[0].assign(kFrame / 2 + 1, 0.0);
    s.power[1].assign(kFrame / 2 + 1, 0.0);
    s.cross.assign(kFrame / 2 + 1, 0.0);
    for (std::size_t start = static_cast<std::size_t>(skip); start + kFrame <= ears[0].size(); start += kFrame / 2) {
        const std::vector<Complex> l = transform.of(ears[0].data() + start, kFrame, true);
        const std::vector<Complex> r = transform.of(ears[1].data() + start, kFrame, true);
        for (std::size_t k = 0; k < l.size(); ++k) {
            s.power[0][k] += std::norm(l[k]);
            s.power[1][k] += std::norm(r[k]);
            s.cross[k] += std::conj(l[k]) * r[k];
        }
    }
    return s;
}

// Bins of octave band b: [centre / sqrt 2, centre x sqrt 2), below Nyquist.
template <typename F>
void forBand(double centre, double rate, F&& each)
{
    // Bin 0 is left out and the loop ends at the Nyquist bin: at 44100 Hz the 16 kHz band stops at
    // 22050 Hz instead of 22627 Hz. As a band's upper edge is excluded, neighbouring octaves share
    // no bin.
    for (int k = 1; k <= kFrame / 2; ++k) {
        const double hz = k * rate / kFrame;
        if (hz >= centre / std::sqrt(2.0) && hz < centre * std::sqrt(2.0))
            each(k);
    }
}

double bandSum(const std::vector<double>& power, double centre, double rate)
{
    double sum = 0.0;
    forBand(centre, rate, [&](int k) { sum += power[static_cast<std::size_t>(k)]; });
    return sum;
}

// The lag in seconds by which the right ear follows the left (positive: the left leads), from
// the cross-spectrum below kItdBelowHz, with the peak interpolated between samples.
double leftLeadSeconds(const std::vector<Complex>& cross, double rate)
{
    // At 44100 Hz, 1.5 ms is 66.15 samples, rounded up to 67, so lags -67 to 67 are tried.
    const int most = static_cast<int>(std::ceil(kLongestLagSeconds * rate));
    const auto at = [&](int lag) {
        double sum = 0.0;
        // A right ear later by d samples turns bin k of the cross-spectrum by -2 pi k d / kFrame.
        // The opposite turn applied here lines the bins up at lag = d, where the real sum peaks.
        for (int k = 0; k <= kFrame / 2 && k * rate / kFrame <= kItdBelowHz; ++k)
            sum += std::real(cross[static_cast<std::size_t>(k)] * std::polar(1.0, 2.0 * kPi * k * lag / kFrame));
        return sum;
    };
    std::vector<double> values;
    for (int lag = -most; lag <= most; ++lag)
        values.push_back(at(lag));
    const std::size_t best = static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    double offset = 0.0;
    // A parabola through the peak and its neighbours gives the fraction of a sample: for 1, 4, 3
    // the curve is -4 and the offset 0.5 * (1 - 3) / -4 = +0.25, towards the larger neighbour. A
    // peak at either end of the range lacks a neighbour and stays whole.
    if (best > 0 && best + 1 < values.size()) {
        const double a = values[best - 1], b = values[best], c = values[best + 1];
        const double curve = a - 2.0 * b + c;
        if (curve < 0.0)
            offset = 0.5 * (a - c) / curve;
    }
    // The first value belongs to lag -most, so the index is shifted back by that much.
    return (static_cast<double>(best) - most + offset) / rate;
}

// Pearson correlation of two equally long series. Subtracting the means makes it blind to a
// constant offset in either one; a series that does not vary, or an empty one, gives 0.
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n, mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The diffuse-field interaural coherence per band: of the set (its measurements at ear height,
// each weighted by the share of the circle it stands for) and of the rendering through the
// designed filters (the channels' circular harmonics are orthogonal on the circle, each with its
// mean square).
double worstCoherenceError(const HrtfSet& set, const HeadphoneFilters& filters, const AccuracyRequest& request,
                           Transform& transform)
{
    const EarHeightResponses level = earHeightResponses(set, request.sampleRate);

    const std::size_t bins = kFrame / 2 + 1;
    std::vector<double> setLL(bins, 0.0), setRR(bins, 0.0), renderLL(bins, 0.0), renderRR(bins, 0.0);
    std::vector<Complex> setLR(bins, 0.0), renderLR(bins, 0.0);
    for (std::size_t j = 0; j < level.pairs.size(); ++j) {
        const std::vector<Complex> l = transform.of(level.pairs[j].left.data(), level.pairs[j].left.size(), false);
        const std::vector<Complex> r = transform.of(level.pairs[j].right.data(), level.pairs[j].right.size(), false);
        for (std::size_t k = 0; k < bins; ++k) {
            // The cross term is summed as a complex number, so directions whose ears differ in
            // phase partly cancel, and that loss is what lowers the coherence.
            setLL[k] += std::norm(l[k]);
            setRR[k] += std::norm(r[k]);
            setLR[k] += std::conj(l[k]) * r[k];
        }
    }
    for (int acn = 0; acn < channelCountForOrder(filters.order); ++acn) {
        const std::vector<float>& fl = filters.filters[static_cast<std::size_t>(acn)][kLeftEar];
        const std::vector<float>& fr = filters.filters[static_cast<std::size_t>(acn)][kRightEar];
        if (fl.empty())
            continue;
        const CircularTerm term = circularTerm(acn);
        // Over the circle a squared cosine or sine averages 0.5 and the constant term with m = 0
        // averages 1. Products of different channels average to zero, so adding channel by channel
        // gives the whole field.
        const double meanSquare = term.factor * term.factor * (term.m == 0 ? 1.0 : 0.5);
        const std::vector<Complex> l = transform.of(fl.data(), fl.size(), false);
        const std::vector<Complex> r = transform.of(fr.data(), fr.size(), false);
        for (std::size_t k = 0; k < bins; ++k) {
            renderLL[k] += meanSquare * std::norm(l[k]);
            renderRR[k] += meanSquare * std::norm(r[k]);
            renderLR[k] += meanSquare * std::conj(l[k]) * r[k];
        }
    }
    double worst = 0.0;
    for (double centre : accuracyBands()) {
        double sll = 0.0, srr = 0.0, rll = 0.0, rrr = 0.0;
        Complex slr = 0.0, rlr = 0.0;
        forBand(centre, request.sampleRate, [&](int k) {
            const std::size_t i = static_cast<std::size_t>(k);
            sll += setLL[i], srr += setRR[i], slr += setLR[i];
            rll += renderLL[i], rrr += renderRR[i], rlr += renderLR[i];
        });
        // A scale common to the powers and the cross term cancels here, so the set's sums and the
        // filters' sums need no matching normalisation.
        const double own = std::abs(slr) / std::sqrt(sll * srr), rendered = std::abs(rlr) / std::sqrt(rll * rrr);
        // A band without power gives NaN, which std::max drops because `worst` is its first
        // argument.
        worst = std::max(worst, std::fabs(rendered - own));
    }
    return worst;
}

}  // namespace

const std::vector<double>& accuracyBands()
{
    // The position in this list is the band index of bandError and ildError. It is built once, so
    // the returned reference stays valid.
    static const std::vector<double> bands = {125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    return bands;
}

AccuracyReport measureHeadphoneAccuracy(const AccuracyRequest& request, const EncoderFactory& factory)
{
    const std::vector<double>& bands = accuracyBands();
    const double rate = request.sampleRate;
    const std::string noiseFile = request.scratchFolder + "/accuracy-noise.wav";
    const std::vector<float> source = noise(static_cast<std::size_t>(request.seconds * rate));
    writeMono(noiseFile, source, request.sampleRate);

    const HrtfSet set(request.hrtfFile);
    Transform transform;
    // The filters the renderer designs for the request (the design is deterministic), for the
    // rendering's own diffuse-field average.
    HeadphoneDesign design;
    design.decoder = request.decoder;
    design.order = request.order;
    design.sampleRate = request.sampleRate;
    design.covariance = request.covariance;
    const HeadphoneFilters filters = designHeadphoneFilters(set, design);
    std::vector<double> renderedDiffuse(bands.size(), 0.0);
    {
        const std::vector<double> power = diffuseFieldPower(filters, kFrame);
        // The power must come from the same frame length as the transform, since bandSum turns bin
        // numbers into Hz with kFrame.
        for (std::size_t b = 0; b < bands.size(); ++b)
            renderedDiffuse[b] = bandSum(power, bands[b], rate);
    }
    // The set's horizontal diffuse-field average, per band.
    std::vector<double> diffuse(bands.size(), 0.0);
    {
        const EarHeightResponses level = earHeightResponses(set, rate);
        std::vector<double> power(kFrame / 2 + 1, 0.0);
        for (const HrirPair& pair : level.pairs)
            for (const std::vector<float>* ear : {&pair.left, &pair.right}) {
                const std::vector<Complex> s = transform.of(ear->data(), ear->size(), false);
                for (std::size_t k = 0; k < s.size(); ++k)
                    power[k] += std::norm(s[k]);
            }
        // One average per band shared by both ears, so dividing by it leaves the level difference
        // between the ears unchanged.
        for (std::size_t b = 0; b < bands.size(); ++b)
            diffuse[b] = bandSum(power, bands[b], rate) / (2.0 * static_cast<double>(level.pairs.size()));
    }

    struct Heard {
        std::vector<double> band[2];  // dB, divided by the diffuse-field average
        double broadband = 0.0;       // dB, both ears, every band
        double lead = 0.0;            // seconds
    };
    // The parameter hides the outer `diffuse`: renders are divided by renderedDiffuse, references
    // by the set's average. A colouring that the rendering has equally in all directions therefore
    // cancels. The first kFrame samples, where the filters are still filling, are skipped.
    const auto hear = [&](const Stereo& ears, const std::vector<double>& diffuse) {
        const EarSpectra s = earSpectra(transform, ears, kFrame);
        Heard heard;
        double total = 0.0;
        for (int ear = 0; ear < 2; ++ear)
            for (std::size_t b = 0; b < bands.size(); ++b) {
                const double p = bandSum(s.power[ear], bands[b], rate) / diffuse[b];
                // The floor keeps the logarithm finite: silence reads as -3000 dB.
                heard.band[ear].push_back(10.0 * std::log10(std::max(p, 1e-300)));
                // Adds normalised powers, so an octave that is weak in the average counts as much
                // as a strong one.
                total += p;
            }
        heard.broadband = 10.0 * std::log10(std::max(total, 1e-300));
        heard.lead = leftLeadSeconds(s.cross, rate);
        return heard;
    };

    AccuracyReport report;
    std::vector<Heard> rendered, reference;
    for (double azimuth : request.azimuthsDegrees) {
        const double radians = azimuth * kPi / 180.0;
        RenderOptions options;
        SourceRequest one;
        one.file = noiseFile;
        one.position.kind = PositionRequest::Kind::fixed;
        // Azimuth 0 is at (4, 0) and 90 at (0, 4); nearestPair below is asked for the same angle.
        one.position.x = 4.0 * std::cos(radians);
        one.position.y = 4.0 * std::sin(radians);
        options.sources.push_back(one);
        options.output = "/dev/null";
        options.order = request.order;
        // The name keeps whole degrees only. Each file is read back before the next render, so a
        // later direction may reuse a name.
        options.binauralFile = request.scratchFolder + "/accuracy-" + std::to_string(static_cast<int>(azimuth)) + ".wav";
        options.hrtfFile = request.hrtfFile;
        options.decoder = request.decoder;
        options.covariance = request.covariance;
        options.bundlePath = request.bundlePath;
        options.quiet = true;
        render(options, factory);
        rendered.push_back(hear(readStereo(options.binauralFile), renderedDiffuse));
        reference.push_back(hear(throughPair(source, set.nearestPair(radians, rate)), diffuse));
    }

    AccuracyFigures& f = report.figures;
    // Starting at the infinities lets the first direction set both; the spread is meaningful only
    // with at least one azimuth.
    double loudest = -std::numeric_limits<double>::infinity(), quietest = -loudest;
    for (std::size_t d = 0; d < rendered.size(); ++d) {
        const Heard& r = rendered[d];
        const Heard& ref = reference[d];
        DirectionAccuracy a;
        a.azimuthDegrees = request.azimuthsDegrees[d];
        a.levelDb = r.broadband - ref.broadband;
        loudest = std::max(loudest, a.levelDb);
        quietest = std::min(quietest, a.levelDb);
        for (int ear = 0; ear < 2; ++ear)
            for (std::size_t b = 0; b < bands.size(); ++b) {
                // With +2 dB rendered, -1 dB in the reference and a level of +2.5 dB, the error is
                // 2 + 1 - 2.5 = +0.5 dB. A constant scale between the two averages ends up in
                // levelDb and so drops out here.
                const double e = r.band[ear][b] - ref.band[ear][b] - a.levelDb;
                a.bandError[ear].push_back(e);
                if (bands[b] <= 8000.0)
                    f.worstBandError = std::max(f.worstBandError, std::fabs(e));
                else
                    f.worstBandError16k = std::max(f.worstBandError16k, std::fabs(e));
            }
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (bands[b] < 500.0 || bands[b] > 8000.0) {
                // A placeholder keeps ildError aligned with the band list; skipping the band would
                // shift the later ones.
                a.ildError.push_back(std::numeric_limits<double>::quiet_NaN());
                continue;
            }
            // Rendered ears at +4 and -3 dB against +6 and -3 dB give 7 - 9 = -2 dB. The broadband
            // gain cancels, being the same for both ears.
            const double e = (r.band[0][b] - r.band[1][b]) - (ref.band[0][b] - ref.band[1][b]);
            a.ildError.push_back(e);
            f.worstIldError = std::max(f.worstIldError, std::fabs(e));
        }
        a.itdMicroseconds = 1e6 * ref.lead;
        a.itdErrorMicroseconds = 1e6 * (r.lead - ref.lead);
        f.worstItdError = std::max(f.worstItdError, std::fabs(a.itdErrorMicroseconds));
        report.directions.push_back(a);
    }
    f.levelSpread = loudest - quietest;

    // Front minus back, for the pairs the request holds.
    std::vector<double> ours, own;
    // Compares exactly, so a pair counts only if the request holds precisely these angles; -1
    // means absent.
    const auto indexOf = [&](double azimuth) {
        const auto at = std::find(request.azimuthsDegrees.begin(), request.azimuthsDegrees.end(), azimuth);
        return at == request.azimuthsDegrees.end() ? -1 : static_cast<int>(at - request.azimuthsDegrees.begin());
    };
    for (const auto& [front, back] : {std::pair{0.0, 180.0}, {30.0, 150.0}}) {
        const int i = indexOf(front), j = indexOf(back);
        if (i < 0 || j < 0)
            continue;
        for (int ear = 0; ear < 2; ++ear)
            for (std::size_t b = 0; b < bands.size(); ++b) {
                // Front and back share the divisor of their band, so the diffuse-field average
                // cancels. Both pairs together give 2 * 2 * 8 = 32 points.
                ours.push_back(rendered[static_cast<std::size_t>(i)].band[ear][b] -
                               rendered[static_cast<std::size_t>(j)].band[ear][b]);
                own.push_back(reference[static_cast<std::size_t>(i)].band[ear][b] -
                              reference[static_cast<std::size_t>(j)].band[ear][b]);
            }
    }
    f.frontBackCorrelation = ours.empty() ? 0.0 : correlation(ours, own);
    f.worstCoherenceError = worstCoherenceError(set, filters, request, transform);
    return report;
}

}  // namespace VelmoraRender
