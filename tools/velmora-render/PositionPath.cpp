#include "PositionPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VelmoraRender {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Position limitToEncoderCircle(Position p)
{
    const double r = std::hypot(p.x, p.y);
    if (!(r > kEncoderRadius))
        return p;
    return {p.x * (kEncoderRadius / r), p.y * (kEncoderRadius / r)};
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
        // The phase is reduced first so that long renders keep full precision in the angle.
        const double turns = seconds / period_ - std::floor(seconds / period_);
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
    const double f = (seconds - a.seconds) / (b.seconds - a.seconds);
    return {a.position.x + f * (b.position.x - a.position.x), a.position.y + f * (b.position.y - a.position.y)};
}

}  // namespace VelmoraRender
