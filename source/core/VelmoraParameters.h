// The product's parameters in one table: for X, Y and NFC their IDs, names, units, ranges,
// defaults, decimals and smoothing, and the ID and default entry of "Scale GUI" (whose entries
// are the framework's kScaleGUISizes). The core builds its parameters from this table; the
// tests, benchmarks, fuzzers and the renderer take every ID, range and default from here.
// Constants, any thread; no code to link.
#pragma once

#include "AmbisonicCoefficients.h"
#include "ReservedIDs.h"
#include "ScaleGUISizes.h"

#include <cstdint>

namespace VelmoraParameters {

// A continuous parameter in metres (plain values; linear taper).
struct ContinuousParameter {
    int32_t id;
    const char* name;
    const char* units;
    double minimum;
    double maximum;
    double defaultValue;
    uint32_t decimals;
    bool smoothed;  // the low-pass smoother, for a parameter that glides
    double smoothingMs;
};

// X and Y reach as far as the encoder's circle; farther positions are projected onto it.
constexpr double kPositionLimit = AmbisonicCoefficients::kRadius;

// Front (+X) to back, in metres; the default is in front, on the circle.
constexpr ContinuousParameter kX{2, "X", "m", -kPositionLimit, kPositionLimit, kPositionLimit, 2, false, 20.0};
// Y rises like X, from -4 m (right) to +4 m (left): hosts take a range's ends from the normalised
// values 0 and 1 and expect the first to be the lower.
constexpr ContinuousParameter kY{3, "Y", "m", -kPositionLimit, kPositionLimit, 0.0, 2, false, 20.0};
// The near-field compensation distance, kept for a decoder; the encoder's output does not use it.
constexpr ContinuousParameter kNFC{6, "NFC", "m", 0.0, kPositionLimit, 0.0, 2, true, 20.0};

// "Scale GUI": the framework's reserved tag is also the parameter's ID; it starts at "normal".
constexpr int32_t kScaleGUIID = kScaleGUITag;
constexpr uint32_t kScaleGUIDefaultIndex = kScaleGUINormalIndex;

}  // namespace VelmoraParameters

// The parameter IDs, which are also the control tags of the editor's description.
namespace ControlID {
constexpr int32_t kX = VelmoraParameters::kX.id;
constexpr int32_t kY = VelmoraParameters::kY.id;
constexpr int32_t kNFC = VelmoraParameters::kNFC.id;
constexpr int32_t kScaleGUI = VelmoraParameters::kScaleGUIID;
}  // namespace ControlID
