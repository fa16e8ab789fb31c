// KaiserWindow: the Kaiser window and the normalised sinc that the renderer's windowed-sinc
// filters are made of (the true-peak meter's interpolator, the HRIR resampler, the headphone
// equaliser). Pure functions of their arguments, for any thread; filters are made once, before
// any audio, so these favour exactness over speed.
#pragma once

#include "MathConstants.h"

namespace KaiserWindow {

using Velmora::kPi;

// The window of shape `beta` at u in -1 .. 1 (0 at the centre), 1 at u = 0; u beyond the ends
// reads as the end.
double at(double u, double beta);

// sin(pi x) / (pi x), and 1 at x = 0.
double sinc(double x);

}  // namespace KaiserWindow
