#include "MathConstants.h"
#include "PositionPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VelmoraRender {

namespace {

using Velmora::kPi;

// a + f (b - a) for f in [0, 1], finite for all finite a and b: where b - a would overflow the
// ends have opposite signs, and the weighted sum of the two cannot.
double interpolate(double a, double b, double f)
{
    const double difference = b - a;
    const double value = std::isfinite(difference) ? a + f * difference : (1.0 - f) * a + f * b;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

Position limitToEncoderCircle(Position p)
{
    // In units of the larger coordinate, so that no square overflows, however far the point.
    const double scale = std::max(std::fabs(p.x), std::fabs(p.y));
    if (!(scale > 0.0))
        return p;
    const double x = p.x / scale;
    const double y = p.y / scale;
    const double unit = std::hypot(x, y);  // 1 to sqrt(2)
    if (!(unit * scale > kEncoderRadius))
        return p;
    return {x * (kEncoderRadius / unit), y * (kEncoderRadius / unit)};
}

double azimuthDegrees(Position p) { return std::atan2(p.y, p.x) * (180.0 / kPi); }

PositionPath PositionPath::fixed(Position p)
{
    PositionPath path;
    path.kind_ = Kind::fixed;
    path.keys_ = {Keyframe{0.0, p}};
    return path;
}

PositionPath PositionPath::keyframes(std::vector<Keyframe> keys)
{
    PositionPath path;
    path.kind_ = Kind::keyframes;
    path.keys_ = std::move(keys);
    return path;
}

PositionPath PositionPath::orbit(double periodSeconds, double radius)
{
    PositionPath path;
    path.kind_ = Kind::orbit;
    path.period_ = periodSeconds;
    path.radius_ = radius;
    return path;
}

Position PositionPath::at(double seconds) const
{
    switch (kind_) {
    case Kind::none:
        return {};
    case Kind::fixed:
        return keys_.front().position;
    case Kind::orbit: {
        // The time within the current turn is exact (fmod), so long renders keep full precision in
        // the angle and no period, however short, makes it overflow.
        const double turns = std::fmod(seconds, period_) / period_;
        const double angle = 2.0 * kPi * turns;
        return {radius_ * std::cos(angle), radius_ * std::sin(angle)};
    }
    case Kind::keyframes:
        break;
    }
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), seconds,
                                       [](double t, const Keyframe& key) { return t < key.seconds; });
    if (next == keys_.begin())
        return keys_.front().position;
    if (next == keys_.end())
        return keys_.back().position;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // b is later than a; their distance in time may overflow where its half does not.
    const double span = b.seconds - a.seconds;
    const double f = std::isfinite(span) ? (seconds - a.seconds) / span
                                         : (seconds / 2.0 - a.seconds / 2.0) / (b.seconds / 2.0 - a.seconds / 2.0);
    const double within = std::clamp(f, 0.0, 1.0);
    return {interpolate(a.position.x, b.position.x, within), interpolate(a.position.y, b.position.y, within)};
}

}  // namespace VelmoraRender
