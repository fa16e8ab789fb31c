#include "KaiserWindow.h"

#include <algorithm>
#include <cmath>

namespace KaiserWindow {
namespace {

// The modified Bessel function of the first kind, order 0, by its power series.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

}  // namespace

double at(double u, double beta)
{
    return besselI0(beta * std::sqrt(std::max(0.0, 1.0 - std::min(1.0, u * u)))) / besselI0(beta);
}

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

}  // namespace KaiserWindow
