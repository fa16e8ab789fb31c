// The XY pad's background; see PadArt.h.
#include "PadArt.h"

#include "ArtStyle.h"
#include "MathConstants.h"
#include "StrokeLettering.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace velmora::art {

namespace {
using Velmora::kPi;

void setSource(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

void roundedSquare(cairo_t* cr, double size, double radius)
{
    cairo_new_path(cr);
    cairo_arc(cr, size - radius, radius, radius, -kPi / 2, 0);
    cairo_arc(cr, size - radius, size - radius, radius, 0, kPi / 2);
    cairo_arc(cr, radius, size - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, radius, radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The listener seen from above, nose to the front (up).
void drawHead(cairo_t* cr, double cx, double cy)
{
    constexpr double r = 11;
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx + side * r, cy);
        cairo_scale(cr, 3.2, 5.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setSource(cr, palette::kHead);
        cairo_fill_preserve(cr);
        setSource(cr, palette::kHeadOutline);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 4.5, cy - r + 2);
    cairo_line_to(cr, cx, cy - r - 7);
    cairo_line_to(cr, cx + 4.5, cy - r + 2);
    cairo_close_path(cr);
    setSource(cr, palette::kHead);
    cairo_fill_preserve(cr);
    setSource(cr, palette::kHeadOutline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setSource(cr, palette::kHead);
    cairo_fill_preserve(cr);
    setSource(cr, palette::kHeadOutline);
    cairo_stroke(cr);
}

void drawPad(cairo_t* cr)
{
    using namespace geometry;
    const double c = kPadSize / 2;
    const double outer = kPadRings * kPadMetre;

    roundedSquare(cr, kPadSize, 6);
    setSource(cr, palette::kPadBackground);
    cairo_fill(cr);

    // Inside the 4 m circle positions are taken as they are; outside they are drawn in to it.
    cairo_new_path(cr);
    cairo_arc(cr, c, c, outer, 0, 2 * kPi);
    setSource(cr, palette::kPadInside);
    cairo_fill(cr);

    // Front-back and left-right axes, dashed.
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    setSource(cr, palette::kAxis);
    cairo_new_path(cr);
    cairo_move_to(cr, c, c - outer);
    cairo_line_to(cr, c, c + outer);
    cairo_move_to(cr, c - outer, c);
    cairo_line_to(cr, c + outer, c);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    for (int metre = 1; metre <= kPadRings; ++metre) {
        const bool last = metre == kPadRings;
        cairo_new_path(cr);
        cairo_set_line_width(cr, last ? 1.6 : 1);
        setSource(cr, last ? palette::kOuterRing : palette::kRing);
        cairo_arc(cr, c, c, metre * kPadMetre, 0, 2 * kPi);
        cairo_stroke(cr);
    }

    // Ticks every 30 degrees on the 4 m circle, pointing in.
    cairo_set_line_width(cr, 1.2);
    setSource(cr, palette::kOuterRing);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, c + std::cos(a) * outer, c + std::sin(a) * outer);
        cairo_line_to(cr, c + std::cos(a) * (outer - 5), c + std::sin(a) * (outer - 5));
    }
    cairo_stroke(cr);

    constexpr double kLabelHeight = 8;
    constexpr double kInset = 9 + kLabelHeight / 2;
    cairo_set_line_width(cr, 1.3);
    setSource(cr, palette::kLabel);
    strokeTextCentred(cr, "FRONT", c, c - outer + kInset, kLabelHeight);
    strokeTextCentred(cr, "BACK", c, c + outer - kInset, kLabelHeight);
    const double leftWidth = strokeTextWidth("LEFT", kLabelHeight);
    const double rightWidth = strokeTextWidth("RIGHT", kLabelHeight);
    strokeTextCentred(cr, "LEFT", c - outer + 9 + leftWidth / 2, c - 9, kLabelHeight);
    strokeTextCentred(cr, "RIGHT", c + outer - 9 - rightWidth / 2, c - 9, kLabelHeight);

    // Distances under the right half of the left-right axis, just inside each ring, as tall as the
    // directions so that they stay readable at the smallest size.
    constexpr double kDistanceHeight = kLabelHeight;
    cairo_set_line_width(cr, 1.2);
    setSource(cr, palette::kDistanceLabel);
    for (int metre = 1; metre <= kPadRings; ++metre) {
        const std::string text = metre == kPadRings ? std::to_string(metre) + " m" : std::to_string(metre);
        const double width = strokeTextWidth(text, kDistanceHeight);
        strokeText(cr, text, c + metre * kPadMetre - 3 - width, c + 4, kDistanceHeight);
    }

    drawHead(cr, c, c);
}
} // namespace

ArtImage padBackground() { return {"pad-background", geometry::kPadSize, geometry::kPadSize, drawPad}; }

} // namespace velmora::art
