// PositionPath: where one source is at a given time of the render: nowhere in particular (the
// encoder keeps its own position), a fixed point, keyframes with linear interpolation, or an
// orbit. The renderer asks once per block, at the block's start time; the plot draws the same
// path. Immutable after construction; any thread.
#pragma once

#include "AmbisonicCoefficients.h"

#include <vector>

namespace VelmoraRender {

struct Position {
    double x = 0.0;  // metres, +X front
    double y = 0.0;  // metres, +Y left
};

struct Keyframe {
    double seconds = 0.0;
    Position position;
};

// The encoder's circle: farther points are projected onto it.
constexpr double kEncoderRadius = AmbisonicCoefficients::kRadius;

// A point beyond 4 m moved onto the 4 m circle along its direction; nearer points unchanged.
Position limitToEncoderCircle(Position p);

// Degrees in (-180, 180]: 0 front, 90 left.
double azimuthDegrees(Position p);

class PositionPath {
public:
    // No position at all: the encoder keeps its default or restored one.
    PositionPath() = default;

    static PositionPath fixed(Position p);
    // `keys`: at least one, times never decreasing. Before the first key the source holds the
    // first position, after the last key the last one; two keys at one time make a jump.
    static PositionPath keyframes(std::vector<Keyframe> keys);
    // A full circle of `radius` metres every `periodSeconds` (negative: clockwise), starting in
    // front (azimuth 0) and turning left.
    static PositionPath orbit(double periodSeconds, double radius);

    bool isSet() const { return kind_ != Kind::none; }
    Position at(double seconds) const;

private:
    enum class Kind { none, fixed, keyframes, orbit };
    Kind kind_ = Kind::none;
    std::vector<Keyframe> keys_;  // one key for a fixed point
    double period_ = 0.0;
    double radius_ = 0.0;
};

}  // namespace VelmoraRender
