// The encoder's gains: the real circular harmonics of a source position, ACN order, SN3D,
// elevation 0. A pure function, called on the audio thread once per position change.
#pragma once

#include <cstdint>

namespace AmbisonicCoefficients {

constexpr uint32_t kCount = 16;
// Sources beyond this radius (metres) are projected onto the circle of this radius.
constexpr double kRadius = 4.0;

// Fills the sixteen gains for a source at (x, y) metres. Beyond 4 m the source sits on the unit
// circle; inside it the harmonic polynomials are evaluated at the position scaled by 1/4.
void compute(double x, double y, double (&coefficients)[kCount]);

}  // namespace AmbisonicCoefficients
