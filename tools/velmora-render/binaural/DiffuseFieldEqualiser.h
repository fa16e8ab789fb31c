// DiffuseFieldEqualiser: one linear-phase filter, the same for every channel and both ears, that
// makes the headphone rendering of an order diffuse-field equalised: averaged over the
// horizontal plane it passes the source's spectrum unchanged, so that what stays of the HRTFs is
// how each direction differs from that average (the cues of direction), not the colour the set
// and the decoding share (the resonance of the dummy head's ear canal; the loss of the highs
// where the max-rE spread makes the ring's responses partly cancel). It is what headphones
// that are themselves diffuse-field equalised expect, and it puts a source heard from all around
// at the loudness of W. The power of the rendering averaged over source directions follows from
// the folded filters alone (the sum over channels of |filter|^2 times the channel's mean square
// on the circle); the correction is taken per third of an octave between kLowestHz and the top
// of the band the set was measured in (at most kHighestHz), held outside it (a set measures
// little below a few hundred Hz and above 15 kHz, which is no reason to boost it there), and
// kept within 12 dB of its median. 255 taps, Kaiser-windowed; the rendering is delayed by its
// 127 samples, which the headphone renderer takes out again. Built once per set, order and
// rate; any thread (FFTW plans under fftwPlannerLock).
#pragma once

#include "HeadphoneFilters.h"

#include <vector>

namespace VelmoraRender {

constexpr int kEqualiserTaps = 255;

constexpr double kLowestHz = 150.0;
constexpr double kHighestHz = 14000.0;

// The equaliser for `filters`; `top`: the highest frequency the set's measurements are trusted
// to (the lower of kHighestHz and 45 % of the lower of the set's and the render's rates).
std::vector<float> diffuseFieldEqualiser(const HeadphoneFilters& filters, double top);

// Convolves every filter with `equaliser` and adds its delay to filters.delay.
void applyEqualiser(HeadphoneFilters& filters, const std::vector<float>& equaliser);

// The power of the rendering of `filters` averaged over the horizontal plane and both ears, on
// the size / 2 + 1 frequencies of a transform of `size` samples. For the equaliser and its tests.
std::vector<double> diffuseFieldPower(const HeadphoneFilters& filters, int size);

}  // namespace VelmoraRender
