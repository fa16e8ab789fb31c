#include "AmbisonicCoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

struct PositionCase {
    double x;
    double y;
    std::map<int, double> nonZero;  // every other coefficient is exactly 0
};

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
    for (double degrees = -180.0; degrees <= 180.0; degrees += 7.5) {
        const double theta = degrees * M_PI / 180.0;
        double c[AmbisonicCoefficients::kCount];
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
    AmbisonicCoefficients::compute(std::nan(""), 2.0, c);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[1], 0.5);  // Y scaled, not replaced by a sine
    EXPECT_TRUE(std::isnan(c[3]));
    EXPECT_EQ(c[6], -0.5);
    EXPECT_EQ(c[11], -0.6123724356957945 * 0.5);
}
