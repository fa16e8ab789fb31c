#include "CircularHarmonics.h"

#include <cmath>
#include <cstdlib>

namespace VelmoraRender {

namespace {
// sqrt(3)/2, sqrt(5/8) and sqrt(3/8): the SN3D normalisation of the degrees that survive at
// elevation 0, with the Legendre values P_n^|m|(0) folded in (hence the signs of order 2 and 3).
constexpr double kHalfSqrt3 = 0.8660254037844386;
constexpr double kSqrtFiveEighths = 0.7905694150420949;
constexpr double kSqrtThreeEighths = 0.6123724356957945;

constexpr double kFactors[kMaxChannels] = {
    1.0,                                                                       // order 0
    1.0, 0.0, 1.0,                                                             // order 1
    kHalfSqrt3, 0.0, -0.5, 0.0, kHalfSqrt3,                                    // order 2
    kSqrtFiveEighths, 0.0, -kSqrtThreeEighths, 0.0, -kSqrtThreeEighths, 0.0, kSqrtFiveEighths,
};
}  // namespace

int orderOfChannel(int acn)
{
    int n = 0;
    while ((n + 1) * (n + 1) <= acn)
        ++n;
    return n;
}

CircularTerm circularTerm(int acn)
{
    const int n = orderOfChannel(acn);
    return {kFactors[acn], acn - n * n - n};
}

double circularComponent(int index, double azimuth)
{
    if (index == 0)
        return 1.0;
    const int m = (index + 1) / 2;
    return index % 2 == 1 ? std::cos(m * azimuth) : std::sin(m * azimuth);
}

int circularComponentIndex(int m) { return m == 0 ? 0 : (m > 0 ? 2 * m - 1 : 2 * -m); }

double circularHarmonic(int acn, double azimuth)
{
    const CircularTerm term = circularTerm(acn);
    return term.factor * circularComponent(circularComponentIndex(term.m), azimuth);
}

}  // namespace VelmoraRender
