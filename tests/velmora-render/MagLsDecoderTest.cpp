// The magnitude-least-squares design on sets made in memory: responses that an order can carry
// exactly come back exactly (phase and all below the cut-off, magnitudes above it), however
// unevenly the directions are spread; sets the order cannot use are refused; the covariance
// constraint gives the covariance it is asked for and leaves a decoder that has it alone.
#include "CircularHarmonics.h"
#include "CovarianceConstraint.h"
#include "MagLsDecoder.h"
#include "MathConstants.h"
#include "RenderError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

using namespace VelmoraRender;

namespace {

using Velmora::kPi;
constexpr double kRate = 48000.0;

std::complex<double> responseAt(const std::vector<float>& h, double hz)
{
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += static_cast<double>(h[n]) * std::polar(1.0, -2.0 * kPi * hz * static_cast<double>(n) / kRate);
    return sum;
}

// A "head" whose ears hear a source at phi as a first-order pattern: the left ear
// (1 + cos(phi - 90 deg)) / 2 at 20 samples, the right ear the mirror at 23 samples.
EarHeightResponses cardioidEars(const std::vector<double>& azimuthsDegrees)
{
    EarHeightResponses set;
    set.source = "HRTF set test";
    set.sampleRate = kRate;
    set.measuredRate = kRate;
    for (double degrees : azimuthsDegrees) {
        const double phi = degrees * kPi / 180.0;
        HrirPair pair;
        pair.left.assign(64, 0.0f);
        pair.right.assign(64, 0.0f);
        pair.left[20] = static_cast<float>(0.5 + 0.5 * std::sin(phi));
        pair.right[23] = static_cast<float>(0.5 - 0.5 * std::sin(phi));
        set.azimuths.push_back(phi);
        set.pairs.push_back(pair);
    }
    return set;
}

// The rendering of a source at phi through the filters: sum over channels of y_c(phi) filter_c.
std::vector<float> rendered(const HeadphoneFilters& filters, double phi, int ear)
{
    std::vector<float> out(static_cast<std::size_t>(filters.length), 0.0f);
    for (int acn = 0; acn < channelCountForOrder(filters.order); ++acn) {
        const std::vector<float>& f = filters.filters[static_cast<std::size_t>(acn)][static_cast<std::size_t>(ear)];
        for (std::size_t n = 0; n < f.size(); ++n)
            out[n] += static_cast<float>(circularHarmonic(acn, phi)) * f[n];
    }
    return out;
}

}  // namespace

TEST(MagLsDecoder, ResponsesTheOrderCarriesComeBackEvenFromUnevenDirections)
{
    const std::vector<std::vector<double>> layouts = {
        {0, 45, 90, 135, 180, 225, 270, 315},
        {0, 10, 25, 70, 100, 150, 200, 210, 260, 300, 330},
    };
    for (const std::vector<double>& layout : layouts) {
        const EarHeightResponses set = cardioidEars(layout);
        MagLsOptions options;
        options.order = 1;
        options.equalise = false;
        const HeadphoneFilters filters = designMagLsFilters(set, options);
        EXPECT_EQ(filters.order, 1);
        EXPECT_TRUE(filters.filters[2][0].empty()) << "ACN 2 is not horizontal";
        for (double degrees : {0.0, 33.0, 90.0, 200.0}) {
            const double phi = degrees * kPi / 180.0;
            const double left = 0.5 + 0.5 * std::sin(phi), right = 0.5 - 0.5 * std::sin(phi);
            const std::vector<float> l = rendered(filters, phi, 0), r = rendered(filters, phi, 1);
            // The filters keep the set's arrival at the same sample (a millisecond of pre-roll
            // minus the 20 samples of silence the set starts with).
            const int shift = filters.delay;
            // (Within 1 %: the crossover's spread in time is cut by the filters' short window.)
            for (double hz : {200.0, 600.0}) {
                const std::complex<double> expectL = left * std::polar(1.0, -2.0 * kPi * hz * (20 + shift) / kRate);
                const std::complex<double> expectR = right * std::polar(1.0, -2.0 * kPi * hz * (23 + shift) / kRate);
                EXPECT_LT(std::abs(responseAt(l, hz) - expectL), 6e-3) << degrees << " deg, " << hz << " Hz";
                EXPECT_LT(std::abs(responseAt(r, hz) - expectR), 6e-3) << degrees << " deg, " << hz << " Hz";
            }
            // Above the cut-off the magnitudes are what count.
            for (double hz : {4000.0, 12000.0}) {
                EXPECT_NEAR(std::abs(responseAt(l, hz)), left, 2e-3) << degrees << " deg, " << hz << " Hz";
                EXPECT_NEAR(std::abs(responseAt(r, hz)), right, 2e-3) << degrees << " deg, " << hz << " Hz";
            }
        }
    }
}

TEST(MagLsDecoder, RefusesSetsTheOrderCannotUse)
{
    const struct {
        std::vector<double> azimuths;
        int order;
        const char* message;
    } cases[] = {
        {{0, 60, 120, 180, 240, 300}, 3,
         "HRTF set test: it has 6 measurements at ear height (elevation within 5 degrees); order 3 needs at least 8"},
        {{0, 5, 10, 15, 20, 25, 30, 35}, 3,
         "HRTF set test: its 8 measurements at ear height leave a gap of 325 degrees, too wide for order 3 (the fit "
         "would be ill-conditioned)"},
    };
    for (const auto& c : cases) {
        MagLsOptions options;
        options.order = c.order;
        try {
            designMagLsFilters(cardioidEars(c.azimuths), options);
            ADD_FAILURE() << c.message;
        } catch (const RenderError& e) {
            EXPECT_EQ(e.code(), ExitCode::badHrtf);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The same directions serve a lower order.
    MagLsOptions first;
    first.order = 2;
    EXPECT_NO_THROW(designMagLsFilters(cardioidEars({0, 60, 120, 180, 240, 300}), first));
}

TEST(CovarianceConstraint, GivesTheTargetCovarianceAndLeavesAMatchingDecoderAlone)
{
    std::mt19937 random(3);
    std::normal_distribution<double> normal;
    const int channels = 7;
    Eigen::MatrixXcd decoder(channels, 2);
    for (int i = 0; i < channels; ++i)
        for (int e = 0; e < 2; ++e)
            decoder(i, e) = {normal(random), normal(random)};
    Eigen::MatrixXd gram = Eigen::MatrixXd::Zero(channels, channels);
    gram.diagonal() << 1.0, 0.5, 0.5, 0.375, 0.375, 0.3125, 0.3125;
    Eigen::Matrix2cd target;
    target << 2.0, std::complex<double>(0.3, 0.4), std::complex<double>(0.3, -0.4), 1.5;

    Eigen::MatrixXcd corrected = decoder;
    constrainCovariance(corrected, gram, target);
    const Eigen::Matrix2cd result = corrected.adjoint() * gram.cast<std::complex<double>>() * corrected;
    EXPECT_LT((result - target).norm(), 1e-6 * target.norm()) << result;

    // A decoder that already has the covariance is what the correction keeps.
    Eigen::MatrixXcd again = corrected;
    constrainCovariance(again, gram, target);
    EXPECT_LT((again - corrected).norm(), 1e-6 * corrected.norm());

    // Silence stays silence.
    Eigen::MatrixXcd silent = Eigen::MatrixXcd::Zero(channels, 2);
    constrainCovariance(silent, gram, target);
    EXPECT_EQ(silent.norm(), 0.0);
}
