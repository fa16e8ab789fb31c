// CGraphicsTransform: scale and translation mapping one coordinate system onto another (the
// frame's zoom, a container's origin while drawing). Plain value; any thread.
// A point p maps to (p.x * scaleX + dx, p.y * scaleY + dy).
#pragma once

#include "Geometry.h"

#include <algorithm>

namespace VSTGUI {

struct CGraphicsTransform {
    double scaleX{1.0};
    double scaleY{1.0};
    double dx{0.0};
    double dy{0.0};

    CGraphicsTransform() = default;
    CGraphicsTransform(double sx, double sy, double tx, double ty) : scaleX(sx), scaleY(sy), dx(tx), dy(ty) {}

    CGraphicsTransform& translate(double tx, double ty)
    {
        dx += tx;
        dy += ty;
        return *this;
    }
    CGraphicsTransform& translate(const CPoint& delta) { return translate(delta.x, delta.y); }
    // Scales the result of this transform (and its translation) by sx, sy.
    CGraphicsTransform& scale(double sx, double sy)
    {
        scaleX *= sx;
        scaleY *= sy;
        dx *= sx;
        dy *= sy;
        return *this;
    }
    bool isIdentity() const { return scaleX == 1.0 && scaleY == 1.0 && dx == 0.0 && dy == 0.0; }
    bool isInvertible() const { return scaleX != 0.0 && scaleY != 0.0; }

    CPoint transform(const CPoint& p) const { return {p.x * scaleX + dx, p.y * scaleY + dy}; }
    CRect transform(const CRect& r) const { return normalised(transform(r.getTopLeft()), transform(r.getBottomRight())); }
    // The inverse of a transform that cannot be inverted (a zero scale) is the identity, so a
    // broken zoom never divides by zero.
    CGraphicsTransform inverse() const
    {
        if (!isInvertible())
            return {};
        return {1.0 / scaleX, 1.0 / scaleY, -dx / scaleX, -dy / scaleY};
    }
    CPoint inverseTransform(const CPoint& p) const { return inverse().transform(p); }
    CRect inverseTransform(const CRect& r) const { return inverse().transform(r); }

    // this applied after other: (this * other)(p) = this(other(p)).
    CGraphicsTransform operator*(const CGraphicsTransform& other) const
    {
        return {scaleX * other.scaleX, scaleY * other.scaleY, scaleX * other.dx + dx, scaleY * other.dy + dy};
    }
    bool operator==(const CGraphicsTransform& o) const
    {
        return scaleX == o.scaleX && scaleY == o.scaleY && dx == o.dx && dy == o.dy;
    }
    bool operator!=(const CGraphicsTransform& o) const { return !(*this == o); }

private:
    static CRect normalised(const CPoint& a, const CPoint& b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

} // namespace VSTGUI
