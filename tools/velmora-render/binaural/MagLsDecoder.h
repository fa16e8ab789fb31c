// MagLsDecoder: headphone filters fitted to the HRTF set itself, by magnitude least squares.
// For an order N only the 2N + 1 sectoral channels carry a source on the horizontal plane (the
// others repeat lower orders there, or vanish), so the decoder is one filter per sectoral channel
// and ear, B(f), chosen so that the rendering of a source at each measured direction phi_q,
// y(phi_q)^T B(f), comes as close as it can to the set's own pair H_q(f) there.
//   Below the cut-off (about where the order stops resolving the head: magLsCutoffHz) B is the
//   least-squares fit of the responses, phase included: B = (Y W Y^T + eps)^-1 Y W H, with Y the
//   circular harmonics of the sectoral channels at the measured directions (SN3D, as the encoder
//   writes them) and W the share of the circle each direction stands for.
//   Above it only the magnitudes are fitted: bin by bin upwards, the target is |H(f)| with the
//   phase of the previous bin's rendering, and the same least squares solves it. An order too low
//   to follow the responses' phase above the cut-off spends its freedom on what hearing uses
//   there, the level of each ear, instead of producing a fit of the phase that cancels itself
//   into dull, direction-less sound. The two fits cross over smoothly in the half octave around
//   the cut-off. At orders 1 and 2, which cannot follow the head's shadow and the pinnae's
//   notches at all, the magnitude fit weights each direction by the inverse of its level, so
//   that the error counts relative to the response (as hearing counts it, in dB) and the quiet
//   far ear is not sacrificed to the loud near one; at order 3 the plain fit is the better.
// Optionally the diffuse-field covariance constraint then corrects each bin's 2 x 2 mix of the
// two ears' filters so that a diffuse field (sound from all horizontal directions at once) has
// the set's own interaural covariance; it restores the ears' coherence for reverberant sound,
// at some cost in the far ear's level for single sources (CovarianceConstraint).
// The fit uses every measurement at ear height, all round the circle: fitting half the circle
// looks good there and collapses on the other half. The filters are then diffuse-field
// equalised (DiffuseFieldEqualiser) like the ring decoder's, so both render at one loudness.
// The responses are aligned on the set's earliest arrival (a millisecond of it kept before it),
// so the filters are as short as the responses and do not carry the propagation delay of the
// measurement distance.
// Pure computation on plain data: nothing here reads files or knows the renderer's options, so a
// real-time host can design its filters with it off its audio thread. Any thread (FFTW plans
// under fftwPlannerLock).
#pragma once

#include "HeadphoneFilters.h"
#include "HrtfSet.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// Measurements within this many degrees of ear height count as horizontal.
constexpr double kEarHeightToleranceDegrees = 5.0;

// A set's measurements at ear height, at the render's rate: what the fit needs of a set.
struct EarHeightResponses {
    std::string source;        // the set's name for messages ("HRTF set FILE")
    double sampleRate = 0.0;   // of the responses
    double measuredRate = 0.0; // the set's own (the equaliser trusts the band below 45 % of it)
    std::vector<double> azimuths;  // radians, 0 front, pi/2 left
    std::vector<HrirPair> pairs;   // one per azimuth, all of one length
};

// The measurements of `set` within kEarHeightToleranceDegrees of ear height at its farthest
// radius, resampled to `sampleRate`. Throws RenderError (badHrtf) when there are none.
EarHeightResponses earHeightResponses(const HrtfSet& set, double sampleRate);

struct MagLsOptions {
    int order = 3;            // 1 .. kMaxOrder
    double cutoffHz = 0.0;    // where the magnitude fit takes over; 0: magLsCutoffHz(order)
    double levelWeighting = -1.0;  // the magnitude fit's weights: level^-this; < 0: magLsLevelWeighting(order)
    bool covariance = false;  // the diffuse-field covariance constraint
    bool equalise = true;     // false: the fitted filters only (for tests of the fit)
};

// The cut-off and the level weighting chosen for each order by measurement against the sets'
// own responses (tools/headphone-accuracy).
double magLsCutoffHz(int order);
double magLsLevelWeighting(int order);

// The filters for the order's sectoral channels at the responses' rate. Throws RenderError
// (badHrtf, one line naming responses.source) when the set has fewer than 2N + 2 measurements
// at ear height or leaves gaps in the circle that the order cannot bridge; never returns a
// filter that is not finite.
HeadphoneFilters designMagLsFilters(const EarHeightResponses& responses, const MagLsOptions& options);

// Applies the diffuse-field equaliser to filters that designMagLsFilters made from `responses`
// without it: the result is what options.equalise gives, from one fit for both variants.
void equaliseMagLsFilters(HeadphoneFilters& filters, const EarHeightResponses& responses);

}  // namespace VelmoraRender
