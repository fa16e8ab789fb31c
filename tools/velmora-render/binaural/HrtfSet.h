// HrtfSet: a set of head-related impulse responses read from a SOFA file with libmysofa (the
// SimpleFreeFieldHRIR convention: two receivers, the ears, and one measured response per source
// direction). It hands out the pair of responses measured nearest to a direction on the
// horizontal plane (libmysofa's nearest-neighbour lookup at the set's farthest radius),
// resampled to the rate asked for, with the delay the set stores beside each response built in.
// A direction whose nearest measurement is more than kNearestToleranceDegrees away from it (a
// set measured only above or below ear height, or too sparsely) is refused. Owns the loaded set;
// whoever builds the headphone filters keeps it while it does, on one thread.
#pragma once

#include "HrirResampler.h"

#include <memory>
#include <string>
#include <vector>

namespace VelmoraRender {

// The set Debian's libmysofa installs: MIT's KEMAR measurements (normal pinna), 44.1 kHz.
constexpr const char* kDefaultHrtfSet = "/usr/share/libmysofa/default.sofa";

struct HrirPair {
    std::vector<float> left;
    std::vector<float> right;  // as long as `left`
    double azimuthDegrees = 0.0;    // where the measurement used was taken
    double elevationDegrees = 0.0;
};

// Where a measurement was taken: degrees of azimuth (0 front, 90 left) and elevation, and metres.
struct MeasurementPosition {
    double azimuthDegrees = 0.0;
    double elevationDegrees = 0.0;
    double radius = 0.0;
};

class HrtfSet {
public:
    static constexpr double kNearestToleranceDegrees = 10.0;
    // How long a file may take to read before it is refused as damaged (libmysofa loops for ever
    // on some); tests shorten it. Any thread.
    static constexpr int kReadDeadlineMilliseconds = 10000;
    static void setReadDeadline(int milliseconds);

    // Loads and checks the set; throws RenderError (badHrtf) naming the file when it is missing,
    // not a regular file, not a SOFA file, not a set of two-ear impulse responses, silent, or
    // otherwise unusable.
    explicit HrtfSet(const std::string& path);
    ~HrtfSet();
    HrtfSet(const HrtfSet&) = delete;
    HrtfSet& operator=(const HrtfSet&) = delete;

    const std::string& path() const { return path_; }
    double sampleRate() const { return sampleRate_; }
    int measurements() const;
    int responseLength() const;  // samples at the set's rate

    // How far, in degrees, the measurement nearest to `azimuth` at ear height lies from it.
    double nearestOffsetDegrees(double azimuth) const;

    // The pair measured nearest to `azimuth` (radians, 0 front, pi/2 left) at ear height, at
    // `sampleRate`. Throws RenderError (badHrtf) when no measurement lies near that direction.
    HrirPair nearestPair(double azimuth, double sampleRate) const;

    // Measurement `index` (0 .. measurements() - 1): where it was taken, and its pair of
    // responses at `sampleRate`.
    MeasurementPosition position(int index) const;
    HrirPair pair(int index, double sampleRate) const;

private:
    int nearestIndex(double azimuth) const;  // -1 when the lookup finds none

    struct Loaded;
    std::string path_;
    mutable std::unique_ptr<HrirResampler> resampler_;  // for the last rate asked for
    double sampleRate_ = 0.0;
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace VelmoraRender
