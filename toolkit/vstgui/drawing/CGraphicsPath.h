// CGraphicsPath: a vector path (rectangles, round rects, ellipses, arcs, lines) recorded as
// elements and replayed into a cairo context when CDrawContext fills or strokes it, so a path
// outlives any context. Reference counted; UI thread. Angles are in degrees, clockwise on screen
// from the positive x axis.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/Geometry.h"

#include <vector>

using cairo_t = struct _cairo;

namespace VSTGUI {

class CGraphicsPath : public CBaseObject {
public:
    void addRect(const CRect& rect);
    // A rectangle whose corners are quarter circles of the given radius (limited to half the
    // shorter side).
    void addRoundRect(const CRect& rect, CCoord radius);
    void addEllipse(const CRect& rect);
    // An arc of the ellipse inscribed in rect from startAngle to endAngle.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void beginSubpath(const CPoint& start);
    void addLine(const CPoint& to);
    void closeSubpath();

    bool isEmpty() const { return elements.empty(); }
    CRect getBoundingBox() const;

    // Appends the path to cr's current path in its user space.
    void appendTo(cairo_t* cr) const;

private:
    struct Element {
        enum Kind { kRect, kRoundRect, kEllipse, kArc, kBegin, kLine, kClose } kind;
        CRect rect;
        CPoint point;
        double radius{0};
        double startAngle{0};
        double endAngle{0};
        bool clockwise{true};
    };
    std::vector<Element> elements;
};

} // namespace VSTGUI
