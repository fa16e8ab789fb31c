// Path recording and replay into cairo; see CGraphicsPath.h.
#include "CGraphicsPath.h"
#include "MathConstants.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// Turns recorded shapes into cairo path calls. The add methods, beginSubpath and closeSubpath
// append one element each to a shared list without touching cairo, and appendTo walks that list in
// order, so the order of recording decides what each line or arc joins on to. getBoundingBox reads
// the same list and needs no context. Sizes and radii are stored as given; limits apply only at
// replay.
constexpr double kDegreesToRadians = Velmora::kPi / 180.0;

// Draws a unit circle arc under a matrix that maps it onto rect. For a rect from (10, 20) to (50,
// 40) the centre is (30, 30) and the scale 20 by 10, so angle 0 lands on (50, 30) and 90 on (30,
// 40).
void appendEllipticArc(cairo_t* cr, const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    const double w = rect.getWidth();
    const double h = rect.getHeight();
    // A size or place that is no finite number would leave cairo's matrix, and so the context,
    // in error for everything drawn after it.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(rect.left) ||
        !std::isfinite(rect.top))
        return;
    cairo_save(cr);
    cairo_translate(cr, rect.left + w / 2, rect.top + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // Screen angles grow clockwise, as cairo's do in a y-down space.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, startAngle * kDegreesToRadians, endAngle * kDegreesToRadians);
    else
        cairo_arc_negative(cr, 0, 0, 1, startAngle * kDegreesToRadians, endAngle * kDegreesToRadians);
    // Cairo transforms points as they are added, so the path keeps its shape while a later stroke
    // gets an unstretched pen.
    cairo_restore(cr);
}
} // namespace

void CGraphicsPath::addRect(const CRect& rect) { elements.push_back({Element::kRect, rect, {}, 0, 0, 0, true}); }

void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius)
{
    // Element is filled by position: kind, rect, point, radius, start angle, end angle, clockwise.
    // Reordering its fields breaks every add method.
    elements.push_back({Element::kRoundRect, rect, {}, radius, 0, 0, true});
}

void CGraphicsPath::addEllipse(const CRect& rect) { elements.push_back({Element::kEllipse, rect, {}, 0, 0, 0, true}); }

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise)
{
    elements.push_back({Element::kArc, rect, {}, 0, startAngle, endAngle, clockwise});
}

void CGraphicsPath::beginSubpath(const CPoint& start) { elements.push_back({Element::kBegin, {}, start, 0, 0, 0, true}); }

void CGraphicsPath::addLine(const CPoint& to) { elements.push_back({Element::kLine, {}, to, 0, 0, 0, true}); }

void CGraphicsPath::closeSubpath() { elements.push_back({Element::kClose, {}, {}, 0, 0, 0, true}); }

// An arc counts with its whole rect, however short its sweep, so the box can be larger than what
// is drawn. A path without shapes or points gives a default CRect.
CRect CGraphicsPath::getBoundingBox() const
{
    CRect box;
    bool first = true;
    auto include = [&](const CRect& r) {
        if (first) {
            // The first area replaces the default box, which would otherwise be merged into the
            // result.
            box = r;
            first = false;
        } else {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
    };
    for (const auto& e : elements) {
        if (e.kind == Element::kBegin || e.kind == Element::kLine)
            include(CRect(e.point.x, e.point.y, e.point.x, e.point.y));
        else if (e.kind != Element::kClose)
            include(e.rect);
    }
    return box;
}

void CGraphicsPath::appendTo(cairo_t* cr) const
{
    for (const auto& e : elements) {
        switch (e.kind) {
        case Element::kRect:
            cairo_rectangle(cr, e.rect.left, e.rect.top, e.rect.getWidth(), e.rect.getHeight());
            break;
        case Element::kRoundRect: {
            const CRect& r = e.rect;
            // A 40 x 20 rect with radius 15 gets 10; a negative radius becomes 0 and takes the
            // plain rectangle branch.
            const double radius =
                std::max(0.0, std::min(e.radius, std::min(r.getWidth(), r.getHeight()) / 2));
            if (radius <= 0) {
                cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
                break;
            }
            // Without this, cairo would draw a line from the previous element's end to the first
            // corner.
            cairo_new_sub_path(cr);
            // Corners run clockwise from the top right; cairo_arc itself adds the straight sides
            // between them, and closing adds the top one.
            cairo_arc(cr, r.right - radius, r.top + radius, radius, -90 * kDegreesToRadians, 0);
            cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, 90 * kDegreesToRadians);
            cairo_arc(cr, r.left + radius, r.bottom - radius, radius, 90 * kDegreesToRadians, 180 * kDegreesToRadians);
            cairo_arc(cr, r.left + radius, r.top + radius, radius, 180 * kDegreesToRadians, 270 * kDegreesToRadians);
            cairo_close_path(cr);
            break;
        }
        case Element::kEllipse:
            cairo_new_sub_path(cr);
            appendEllipticArc(cr, e.rect, 0, 360, true);
            cairo_close_path(cr);
            break;
        case Element::kArc:
            // No new subpath here: the arc is joined by a line to an open subpath's current point.
            appendEllipticArc(cr, e.rect, e.startAngle, e.endAngle, e.clockwise);
            break;
        case Element::kBegin:
            cairo_move_to(cr, e.point.x, e.point.y);
            break;
        case Element::kLine:
            if (cairo_has_current_point(cr))
                cairo_line_to(cr, e.point.x, e.point.y);
            else
                cairo_move_to(cr, e.point.x, e.point.y);
            break;
        case Element::kClose:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace VSTGUI
