#include "MagLsDecoder.h"

#include "CircularHarmonics.h"
#include "CovarianceConstraint.h"
#include "DiffuseFieldEqualiser.h"
#include "MathConstants.h"
#include "RealTransform.h"
#include "RenderError.h"

#include <Eigen/Dense>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numeric>

namespace VelmoraRender {

namespace {

using Velmora::kPi;
constexpr double kDegrees = 180.0 / kPi;

// Kept before the earliest arrival: room for the resampler's ringing and for the magnitude fit's
// responses, whose phase is held from the cut-off up and so spread around the arrival.
constexpr double kPreRollSeconds = 0.001;
// Where a response arrives: its first sample within 20 dB of the set's loudest.
constexpr double kArrivalFraction = 0.1;
// The fit's Tikhonov term, relative to the channels' own power on the circle: negligible for
// a set measured all round, and what keeps the solution bounded for one that is not.
constexpr double kRegularisation = 1e-6;
// The worst conditioning of the fit accepted: the smallest eigenvalue of the channels'
// normalised Gram matrix over the measured directions (1 for directions spread evenly).
constexpr double kWorstConditioning = 1e-3;
// The share of the filter, at its end, faded out with half a Hann window.
constexpr double kFadeShare = 0.125;

using Complex = std::complex<double>;

// The sectoral channels of an order, ACN: 0, then n^2 and n^2 + 2n for n = 1 .. N.
std::vector<int> sectoralChannels(int order)
{
    std::vector<int> channels = {0};
    for (int n = 1; n <= order; ++n) {
        channels.push_back(n * n);
        channels.push_back(n * n + 2 * n);
    }
    return channels;
}

// The share of the circle each direction stands for: half the arcs to its neighbours.
std::vector<double> arcWeights(const std::vector<double>& azimuths)
{
    const std::size_t q = azimuths.size();
    std::vector<std::size_t> order(q);
    std::iota(order.begin(), order.end(), 0);
    const auto wrapped = [](double a) { return std::fmod(std::fmod(a, 2.0 * kPi) + 2.0 * kPi, 2.0 * kPi); };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return wrapped(azimuths[a]) < wrapped(azimuths[b]); });
    std::vector<double> weights(q, 0.0);
    for (std::size_t i = 0; i < q; ++i) {
        const double before = i == 0 ? wrapped(azimuths[order[q - 1]]) - 2.0 * kPi : wrapped(azimuths[order[i - 1]]);
        const double after = i + 1 == q ? wrapped(azimuths[order[0]]) + 2.0 * kPi : wrapped(azimuths[order[i + 1]]);
        weights[order[i]] = 0.5 * (after - before) / (2.0 * kPi);
    }
    return weights;
}

// The widest gap between neighbouring directions, in degrees (for the message of a set too
// sparse for the order).
double widestGapDegrees(std::vector<double> azimuths)
{
    for (double& a : azimuths)
        a = std::fmod(std::fmod(a, 2.0 * kPi) + 2.0 * kPi, 2.0 * kPi);
    std::sort(azimuths.begin(), azimuths.end());
    double widest = azimuths.front() + 2.0 * kPi - azimuths.back();
    for (std::size_t i = 1; i < azimuths.size(); ++i)
        widest = std::max(widest, azimuths[i] - azimuths[i - 1]);
    return widest * kDegrees;
}

// 0 below the crossover band, 1 above it, a raised cosine over log frequency between.
double magnitudeShare(double hz, double cutoffHz)
{
    const double from = cutoffHz * std::pow(2.0, -0.25), to = cutoffHz * std::pow(2.0, 0.25);
    if (hz <= from)
        return 0.0;
    if (hz >= to)
        return 1.0;
    const double s = std::sin(0.5 * kPi * std::log(hz / from) / std::log(to / from));
    return s * s;
}

// The responses' spectra and the filters' inverse, on real transforms of one size.
class Spectra {
public:
    explicit Spectra(int size) : transform_(size) {}

    int bins() const { return transform_.bins(); }

    // The spectrum of response[first ..] (zeros before its start and past its end).
    std::vector<Complex> of(const std::vector<float>& response, long first)
    {
        double* time = transform_.time();
        for (int n = 0; n < transform_.size(); ++n) {
            const long at = first + n;
            time[n] = at >= 0 && at < static_cast<long>(response.size()) ? response[static_cast<std::size_t>(at)] : 0.0;
        }
        transform_.forward();
        const fftw_complex* spectrum = transform_.spectrum();
        std::vector<Complex> result(static_cast<std::size_t>(bins()));
        for (int k = 0; k < bins(); ++k)
            result[static_cast<std::size_t>(k)] = {spectrum[k][0], spectrum[k][1]};
        return result;
    }

    // The first `length` samples of the real signal whose spectrum is `bins`.
    std::vector<float> inverse(const std::vector<Complex>& bins, int length)
    {
        fftw_complex* spectrum = transform_.spectrum();
        const double size = transform_.size();
        for (int k = 0; k < this->bins(); ++k) {
            spectrum[k][0] = bins[static_cast<std::size_t>(k)].real() / size;
            spectrum[k][1] = bins[static_cast<std::size_t>(k)].imag() / size;
        }
        spectrum[0][1] = 0.0;
        spectrum[this->bins() - 1][1] = 0.0;
        transform_.inverse();
        return std::vector<float>(transform_.time(), transform_.time() + length);
    }

private:
    RealTransform transform_;
};

}  // namespace

double magLsLevelWeighting(int order) { return order >= 3 ? 0.0 : 1.0; }

double magLsCutoffHz(int order)
{
    switch (order) {
    case 1:
        return 1000.0;
    case 2:
        return 1250.0;
    default:
        return 1500.0;
    }
}

EarHeightResponses earHeightResponses(const HrtfSet& set, double sampleRate)
{
    EarHeightResponses result;
    result.source = "HRTF set " + set.path();
    result.sampleRate = sampleRate;
    result.measuredRate = set.sampleRate();
    double farthest = 0.0;
    std::vector<int> level;
    for (int i = 0; i < set.measurements(); ++i) {
        const MeasurementPosition at = set.position(i);
        if (std::fabs(at.elevationDegrees) <= kEarHeightToleranceDegrees && std::isfinite(at.radius)) {
            level.push_back(i);
            farthest = std::max(farthest, at.radius);
        }
    }
    // A set measured at several distances: the farthest, as the ring decoder's lookup takes.
    for (int i : level) {
        const MeasurementPosition at = set.position(i);
        if (at.radius < 0.99 * farthest)
            continue;
        result.azimuths.push_back(at.azimuthDegrees / kDegrees);
        result.pairs.push_back(set.pair(i, sampleRate));
    }
    if (result.pairs.empty())
        throw RenderError(ExitCode::badHrtf, result.source + ": it has no measurement at ear height (elevation within " +
                                                 std::to_string(static_cast<int>(kEarHeightToleranceDegrees)) +
                                                 " degrees)");
    std::size_t length = 0;
    for (const HrirPair& pair : result.pairs)
        length = std::max(length, pair.left.size());
    for (HrirPair& pair : result.pairs) {
        pair.left.resize(length, 0.0f);
        pair.right.resize(length, 0.0f);
    }
    return result;
}

HeadphoneFilters designMagLsFilters(const EarHeightResponses& responses, const MagLsOptions& options)
{
    const int order = options.order;
    const std::vector<int> channels = sectoralChannels(order);
    const int c = static_cast<int>(channels.size());
    const int q = static_cast<int>(responses.pairs.size());
    const auto fail = [&](const std::string& why) { throw RenderError(ExitCode::badHrtf, responses.source + ": " + why); };
    if (q < 2 * order + 2)
        fail("it has " + std::to_string(q) + (q == 1 ? " measurement" : " measurements") +
             " at ear height (elevation within " + std::to_string(static_cast<int>(kEarHeightToleranceDegrees)) +
             " degrees); order " + std::to_string(order) + " needs at least " + std::to_string(2 * order + 2));
    const double rate = responses.sampleRate;
    const long length = static_cast<long>(responses.pairs.front().left.size());

    // The channels at the measured directions, and the fit's normal equations.
    const std::vector<double> share = arcWeights(responses.azimuths);
    Eigen::MatrixXd y(c, q);
    for (int i = 0; i < c; ++i)
        for (int j = 0; j < q; ++j)
            y(i, j) = circularHarmonic(channels[static_cast<std::size_t>(i)], responses.azimuths[static_cast<std::size_t>(j)]);
    const Eigen::VectorXd w = Eigen::Map<const Eigen::VectorXd>(share.data(), q);
    const Eigen::MatrixXd gram = y * w.asDiagonal() * y.transpose();
    // Normalised by each channel's mean square on the whole circle, the Gram matrix of an even
    // sampling is the identity; its smallest eigenvalue says how much of the order the
    // directions can tell apart.
    Eigen::VectorXd meanSquare(c);
    for (int i = 0; i < c; ++i) {
        const CircularTerm term = circularTerm(channels[static_cast<std::size_t>(i)]);
        meanSquare(i) = term.factor * term.factor * (term.m == 0 ? 1.0 : 0.5);
    }
    const Eigen::VectorXd norm = meanSquare.cwiseSqrt().cwiseInverse();
    const Eigen::MatrixXd normalised = norm.asDiagonal() * gram * norm.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(normalised, Eigen::EigenvaluesOnly);
    const double smallest = eigen.eigenvalues().minCoeff(), largest = eigen.eigenvalues().maxCoeff();
    if (!(smallest >= kWorstConditioning * largest)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "its %d measurements at ear height leave a gap of %.0f degrees, too wide for order %d "
                      "(the fit would be ill-conditioned)",
                      q, widestGapDegrees(responses.azimuths), order);
        fail(text);
    }
    Eigen::MatrixXd regularised = gram;
    regularised.diagonal() += kRegularisation * meanSquare;
    const Eigen::MatrixXd solve = regularised.ldlt().solve(y * w.asDiagonal());  // c x q
    const Eigen::MatrixXcd solveComplex = solve.cast<Complex>();
    const Eigen::MatrixXcd yt = y.transpose().cast<Complex>();

    // Align on the earliest arrival, a pre-roll before it.
    float loudest = 0.0f;
    for (const HrirPair& pair : responses.pairs)
        for (const std::vector<float>* ear : {&pair.left, &pair.right})
            for (float s : *ear)
                loudest = std::max(loudest, std::fabs(s));
    if (!(loudest > 0.0f))
        fail("its measurements at ear height are silent");
    long arrival = length;
    for (const HrirPair& pair : responses.pairs)
        for (const std::vector<float>* ear : {&pair.left, &pair.right})
            for (long n = 0; n < arrival; ++n)
                if (std::fabs((*ear)[static_cast<std::size_t>(n)]) >= kArrivalFraction * loudest) {
                    arrival = n;
                    break;
                }
    const long preRoll = std::lround(kPreRollSeconds * rate);
    const long first = arrival - preRoll;
    const int taps = static_cast<int>((length - first + 15) / 16 * 16);
    int size = 256;
    while (size < 2 * taps)
        size *= 2;

    Spectra spectra(size);
    const int bins = spectra.bins();
    // Spectra per ear: measured[ear][j] over bins, each with the pre-roll taken out again, so that
    // the phase held above the cut-off belongs to the arrival, not to the silence before it.
    std::vector<std::vector<std::vector<Complex>>> measured(2, std::vector<std::vector<Complex>>(q));
    for (int j = 0; j < q; ++j)
        for (int ear = 0; ear < 2; ++ear) {
            const HrirPair& pair = responses.pairs[static_cast<std::size_t>(j)];
            std::vector<Complex> s = spectra.of(ear == kLeftEar ? pair.left : pair.right, first);
            for (int k = 0; k < bins; ++k)
                s[static_cast<std::size_t>(k)] *= std::polar(1.0, 2.0 * kPi * k * preRoll / size);
            measured[static_cast<std::size_t>(ear)][static_cast<std::size_t>(j)] = std::move(s);
        }

    const double cutoff = options.cutoffHz > 0.0 ? options.cutoffHz : magLsCutoffHz(order);
    std::vector<std::vector<std::vector<Complex>>> fitted(
        static_cast<std::size_t>(c), std::vector<std::vector<Complex>>(2, std::vector<Complex>(static_cast<std::size_t>(bins))));
    const double relative = options.levelWeighting >= 0.0 ? options.levelWeighting : magLsLevelWeighting(order);
    Eigen::MatrixXcd target(q, 2), previous = Eigen::MatrixXcd::Zero(c, 2);
    for (int k = 0; k < bins; ++k) {
        for (int j = 0; j < q; ++j)
            for (int ear = 0; ear < 2; ++ear)
                target(j, ear) = measured[static_cast<std::size_t>(ear)][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        const double hz = k * rate / size;
        const double magnitude = k == 0 ? 0.0 : magnitudeShare(hz, cutoff);
        Eigen::MatrixXcd decoder = solveComplex * target;
        if (magnitude > 0.0) {
            const Eigen::MatrixXcd rendered = yt * previous;
            Eigen::MatrixXcd held(q, 2);
            for (int j = 0; j < q; ++j)
                for (int ear = 0; ear < 2; ++ear) {
                    const double r = std::abs(rendered(j, ear));
                    const Complex phase = r > 0.0 ? rendered(j, ear) / r : Complex(1.0);
                    held(j, ear) = std::abs(target(j, ear)) * phase;
                }
            Eigen::MatrixXcd fit(c, 2);
            if (relative > 0.0) {
                // Each direction weighted by its level to the power -relative (and the share of
                // the circle it stands for), floored 30 dB below the ear's mean.
                for (int ear = 0; ear < 2; ++ear) {
                    double mean = 0.0;
                    for (int j = 0; j < q; ++j)
                        mean += share[static_cast<std::size_t>(j)] * std::norm(target(j, ear));
                    Eigen::VectorXd weight(q);
                    for (int j = 0; j < q; ++j)
                        weight(j) = share[static_cast<std::size_t>(j)] *
                                    std::pow(std::norm(target(j, ear)) + 1e-3 * mean + 1e-300, -0.5 * relative);
                    Eigen::MatrixXd normal = y * weight.asDiagonal() * y.transpose();
                    normal.diagonal() += kRegularisation * normal.diagonal().mean() * Eigen::VectorXd::Ones(c);
                    // (Bounded weights change the conditioning checked above by at most 30 dB.)
                    const Eigen::MatrixXcd rhs = (y * weight.asDiagonal()).cast<Complex>() * held.col(ear);
                    fit.col(ear) = normal.cast<Complex>().ldlt().solve(rhs);
                }
            } else {
                fit = solveComplex * held;
            }
            decoder = (1.0 - magnitude) * decoder + magnitude * fit;
        }
        previous = decoder;
        if (options.covariance && k > 0) {
            const Eigen::Matrix2cd own = target.adjoint() * w.cast<Complex>().asDiagonal() * target;
            constrainCovariance(decoder, gram, own);
        }
        const Complex back = std::polar(1.0, -2.0 * kPi * k * preRoll / size);
        for (int i = 0; i < c; ++i)
            for (int ear = 0; ear < 2; ++ear)
                fitted[static_cast<std::size_t>(i)][static_cast<std::size_t>(ear)][static_cast<std::size_t>(k)] =
                    decoder(i, ear) * back;
    }

    HeadphoneFilters result;
    result.order = order;
    result.sampleRate = rate;
    result.length = taps;
    result.delay = static_cast<int>(std::max(0L, -first));
    const int fade = std::max(1, static_cast<int>(kFadeShare * taps));
    for (int i = 0; i < c; ++i)
        for (int ear = 0; ear < 2; ++ear) {
            std::vector<float> filter =
                spectra.inverse(fitted[static_cast<std::size_t>(i)][static_cast<std::size_t>(ear)], taps);
            for (int n = taps - fade; n < taps; ++n) {
                const double u = static_cast<double>(n - (taps - fade) + 1) / (fade + 1);
                filter[static_cast<std::size_t>(n)] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
            }
            for (float s : filter)
                if (!std::isfinite(s))
                    fail("the fit of its measurements at ear height is not finite");
            result.filters[static_cast<std::size_t>(channels[static_cast<std::size_t>(i)])][static_cast<std::size_t>(ear)] =
                std::move(filter);
        }
    if (options.equalise)
        equaliseMagLsFilters(result, responses);
    return result;
}

void equaliseMagLsFilters(HeadphoneFilters& filters, const EarHeightResponses& responses)
{
    const double top = 0.45 * std::min(responses.measuredRate, responses.sampleRate);
    applyEqualiser(filters, diffuseFieldEqualiser(filters, top));
}

}  // namespace VelmoraRender
