/*
 * Checks the sixteen channel gains that AmbisonicCoefficients::compute derives from a source
 * position in metres. A table of positions is compared with exact gains, a full turn outside the
 * circle with sines and cosines of the angle, and a NaN coordinate is followed into the channels
 * that use it. The last test sweeps positions close to 4 m and compares each gain, bit for bit,
 * with formulas written out beside it. Up to 4 m the coordinates are divided by 4; beyond that
 * only the direction counts.
 */
#include "AmbisonicCoefficients.h"
#include "MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

namespace {

struct PositionCase {
    double x;
    double y;
    std::map<int, double> nonZero;  // every other coefficient is exactly 0
};

// A mismatch does not stop the loop, so one run lists each wrong channel. EXPECT_EQ takes -0.0 as
// equal to 0.0; the sign of a zero gain matters only in the bitwise test below.
void expectCoefficients(const PositionCase& c)
{
    double coefficients[AmbisonicCoefficients::kCount];
    AmbisonicCoefficients::compute(c.x, c.y, coefficients);
    for (int i = 0; i < 16; ++i) {
        const auto found = c.nonZero.find(i);
        const double expected = found == c.nonZero.end() ? 0.0 : found->second;
        EXPECT_EQ(coefficients[i], expected) << "source (" << c.x << ", " << c.y << "), channel " << i;
    }
}

}  // namespace

TEST(AmbisonicCoefficients, PositionsOnAndInsideTheCircle)
{
    // For (2, 0) the scaled x is 0.5, so channel 8 is 0.8660 * 0.5 * 0.5 = 0.2165, channel 13 is
    // -0.6124 * 0.5 = -0.3062 and channel 15 is 0.7906 * 0.5 * 0.5 * 0.5 = 0.0988. Infinity shares
    // the row of 8 m because atan2(0, infinity) is 0.
    const PositionCase cases[] = {
        {4, 0, {{0, 1}, {3, 1}, {6, -0.5}, {8, 0.8660254037844386}, {13, -0.6123724356957945}, {15, 0.7905694150420949}}},
        {0, 4, {{0, 1}, {1, 1}, {6, -0.5}, {8, -0.8660254037844386}, {9, -0.7905694150420949}, {11, -0.6123724356957945}}},
        // Beyond 4 m the source is projected onto the circle.
        {8, 0, {{0, 1}, {3, 1}, {6, -0.5}, {8, 0.8660254037844386}, {13, -0.6123724356957945}, {15, 0.7905694150420949}}},
        {2, 0, {{0, 1}, {3, 0.5}, {6, -0.5}, {8, 0.21650635094610965}, {13, -0.30618621784789724}, {15, 0.09882117688026186}}},
        {0, 0, {{0, 1}, {6, -0.5}}},
        {-4, 0, {{0, 1}, {3, -1}, {6, -0.5}, {8, 0.8660254037844386}, {13, 0.6123724356957945}, {15, -0.7905694150420949}}},
        {std::numeric_limits<double>::infinity(), 0,
         {{0, 1}, {3, 1}, {6, -0.5}, {8, 0.8660254037844386}, {13, -0.6123724356957945}, {15, 0.7905694150420949}}},
    };
    for (const auto& c : cases)
        expectCoefficients(c);
}

TEST(AmbisonicCoefficients, OnTheCircleTheyAreCircularHarmonics)
{
    // 7.5 is exact in binary, so the sum reaches 180 itself and 49 angles are tested.
    for (double degrees = -180.0; degrees <= 180.0; degrees += 7.5) {
        const double theta = degrees * Velmora::kPi / 180.0;
        double c[AmbisonicCoefficients::kCount];
        // At 6 m the source is projected, so x and y become cos(theta) and sin(theta); sqrt(3) * x
        // * y on channel 4 is then sqrt(3) / 2 * sin(2 * theta).
        AmbisonicCoefficients::compute(6.0 * std::cos(theta), 6.0 * std::sin(theta), c);
        SCOPED_TRACE(degrees);
        EXPECT_NEAR(c[1], std::sin(theta), 1e-12);
        EXPECT_NEAR(c[3], std::cos(theta), 1e-12);
        EXPECT_NEAR(c[4], std::sqrt(3.0) / 2 * std::sin(2 * theta), 1e-12);
        EXPECT_NEAR(c[8], std::sqrt(3.0) / 2 * std::cos(2 * theta), 1e-12);
        EXPECT_NEAR(c[9], std::sqrt(5.0 / 8) * std::sin(3 * theta), 1e-12);
        EXPECT_NEAR(c[15], std::sqrt(5.0 / 8) * std::cos(3 * theta), 1e-12);
    }
}

TEST(AmbisonicCoefficients, NaNRadiusIsNotProjected)
{
    double c[AmbisonicCoefficients::kCount];
    // The radius is NaN and NaN > 4 is false, so y is scaled to 2 / 4 = 0.5. A condition turned
    // round to !(radius <= 4) would project and make channel 1 NaN as well.
    AmbisonicCoefficients::compute(std::nan(""), 2.0, c);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[1], 0.5);  // Y scaled, not replaced by a sine
    EXPECT_TRUE(std::isnan(c[3]));
    EXPECT_EQ(c[6], -0.5);
    EXPECT_EQ(c[11], -0.6123724356957945 * 0.5);
}

// Whether a source lies beyond the circle is the rounded radius against 4 m, also where the
// square of the radius alone would tell it: positions a few ulps, a little and well inside and
// outside the circle, at many angles, give the bits of the literal definition.
TEST(AmbisonicCoefficients, TheCircleIsDecidedByTheRoundedRadius)
{
    auto definition = [](double sourceX, double sourceY, double (&c)[AmbisonicCoefficients::kCount]) {
        double x = sourceX * 0.25, y = sourceY * 0.25;
        if (std::sqrt(sourceX * sourceX + sourceY * sourceY) > 4.0) {
            const double theta = std::atan2(sourceY, sourceX);
            x = std::cos(theta);
            y = std::sin(theta);
        }
        // Keep the grouping of these products: regrouping can change the last bit, and the
        // comparison allows no difference.
        const double expected[] = {1.0, y, 0.0, x, 1.7320508075688772 * x * y, 0.0, -0.5, 0.0,
                                   0.8660254037844386 * (x * x - y * y), 0.7905694150420949 * y * (3.0 * x * x - y * y),
                                   0.0, -0.6123724356957945 * y, 0.0, -0.6123724356957945 * x, 0.0,
                                   0.7905694150420949 * x * (x * x - 3.0 * y * y)};
        std::copy(std::begin(expected), std::end(expected), c);
    };
    // 1.0 + 0x1p-52 is the next double above 1.0, while 0.99 and 1.01 put the source at 3.96 m and
    // 4.04 m.
    const double scales[] = {1.0 - 0x1p-50, 1.0 - 0x1p-52, 1.0, 1.0 + 0x1p-52, 1.0 + 0x1p-51, 1.0 - 1.0 / 4096,
                             1.0 + 1.0 / 4096, 1.0 - 1.0 / 1100, 1.0 + 1.0 / 1100, 0.99, 1.01};
    // Channel 3 differing from x / 4 shows a projection; an equal value counts as kept.
    int projected = 0, kept = 0;
    for (double scale : scales) {
        // Fine steps: close to the circle the projection moves a gain by an ulp at some angles only.
        for (int step = -2000; step < 2000; ++step) {
            const double theta = step * Velmora::kPi / 2000.0;
            const double sourceX = 4.0 * scale * std::cos(theta), sourceY = 4.0 * scale * std::sin(theta);
            double got[AmbisonicCoefficients::kCount], expected[AmbisonicCoefficients::kCount];
            AmbisonicCoefficients::compute(sourceX, sourceY, got);
            definition(sourceX, sourceY, expected);
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(std::memcmp(&got[i], &expected[i], sizeof got[i]), 0)
                    << "source (" << sourceX << ", " << sourceY << "), channel " << i;
            (got[3] == sourceX * 0.25 ? kept : projected) += 1;
        }
    }
    // Both sides of the circle were seen.
    EXPECT_GT(projected, 1000);
    EXPECT_GT(kept, 1000);
}
