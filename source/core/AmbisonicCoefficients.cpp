#include "AmbisonicCoefficients.h"

#include <cmath>

namespace AmbisonicCoefficients {

namespace {
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kHalfSqrt3 = 0.8660254037844386;
constexpr double kSqrt5Over8 = 0.7905694150420949;
constexpr double kSqrt3Over8 = 0.6123724356957945;
}  // namespace

void compute(double sourceX, double sourceY, double (&c)[kCount])
{
    // Whether the radius exceeds 4 m. The square of the radius answers it away from the circle
    // (the rounded square root is monotonic, and 16 +- 1/64 is far beyond any rounding); near
    // the circle, and for a NaN, the root itself decides.
    const double squared = sourceX * sourceX + sourceY * sourceY;
    const bool projected = squared > 16.015625   ? true
                           : squared < 15.984375 ? false
                                                 : std::sqrt(squared) > kRadius;

    double x = sourceX * 0.25;
    double y = sourceY * 0.25;
    if (projected) {  // exactly 4 m, and a NaN radius, stay as they are
        // The azimuth is needed only here, so only here is it computed.
        const double theta = std::atan2(sourceY, sourceX);
        x = std::cos(theta);
        y = std::sin(theta);
    }

    c[0] = 1.0;
    c[1] = y;
    c[2] = 0.0;
    c[3] = x;
    c[4] = kSqrt3 * x * y;
    c[5] = 0.0;
    c[6] = -0.5;
    c[7] = 0.0;
    c[8] = kHalfSqrt3 * (x * x - y * y);
    c[9] = kSqrt5Over8 * y * (3.0 * x * x - y * y);
    c[10] = 0.0;
    c[11] = -kSqrt3Over8 * y;
    c[12] = 0.0;
    c[13] = -kSqrt3Over8 * x;
    c[14] = 0.0;
    c[15] = kSqrt5Over8 * x * (x * x - 3.0 * y * y);
}

}  // namespace AmbisonicCoefficients
