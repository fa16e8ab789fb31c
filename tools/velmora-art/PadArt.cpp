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

// Only builds the path; the caller fills it. The corners go clockwise from the top right, and
// cairo_arc draws a line from the current point to its own start, which makes the straight sides.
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
    // Ears and nose come first so that the head's disc, drawn last, hides their inner parts.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The scale turns a unit circle into an ellipse of radii 3.2 and 5. It is undone before
        // the stroke, which would otherwise draw an outline of uneven width; the path itself
        // outlives the restore.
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
    // The base corners lie 4.5 across and 9 up from the centre, about 10.1 away and so under the
    // disc of radius 11. The tip reaches 7 units past the disc.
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

// Lettering: cap height, stroke widths, and the room kept around it.
constexpr double kLabelHeight = 8;
constexpr double kDirectionStroke = 1.3;
constexpr double kDistanceStroke = 1.2;
// Between a label's ink and the 4 m circle or the handle's reach.
constexpr double kClearance = 2.5;
// The gap the inner rings and the axes leave around a label's ink.
constexpr double kKnockout = 2;
constexpr double kRingWidth = 1;
constexpr double kOuterRingWidth = 1.6;

double strokeOf(const PadLabel& label) { return label.distance ? kDistanceStroke : kDirectionStroke; }

// Every inner ring and axis stroke is drawn outside the labels' knock-outs.
void clipOutLettering(cairo_t* cr)
{
    using namespace geometry;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, kPadSize, kPadSize);
    for (const PadLabel& label : padLettering())
        cairo_rectangle(cr, label.inkLeft() - kKnockout, label.inkTop() - kKnockout,
                        label.inkRight() - label.inkLeft() + 2 * kKnockout,
                        label.inkBottom() - label.inkTop() + 2 * kKnockout);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void drawLines(cairo_t* cr)
{
    using namespace geometry;
    const double c = kPadSize / 2;
    const double outer = kPadRings * kPadMetre;

    cairo_save(cr);
    clipOutLettering(cr);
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
    for (int metre = 1; metre < kPadRings; ++metre) {
        cairo_new_path(cr);
        cairo_set_line_width(cr, kRingWidth);
        setSource(cr, palette::kRing);
        cairo_arc(cr, c, c, metre * kPadMetre, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // The 4 m circle and its ticks are whole: the lettering keeps clear of them.
    cairo_new_path(cr);
    cairo_set_line_width(cr, kOuterRingWidth);
    setSource(cr, palette::kOuterRing);
    cairo_arc(cr, c, c, outer, 0, 2 * kPi);
    cairo_stroke(cr);
    // Ticks every 30 degrees on the 4 m circle, pointing in.
    cairo_set_line_width(cr, 1.2);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, c + std::cos(a) * outer, c + std::sin(a) * outer);
        cairo_line_to(cr, c + std::cos(a) * (outer - 5), c + std::sin(a) * (outer - 5));
    }
    cairo_stroke(cr);

    drawHead(cr, c, c);
}

void drawLettering(cairo_t* cr)
{
    for (const PadLabel& label : padLettering()) {
        cairo_set_line_width(cr, strokeOf(label));
        setSource(cr, label.distance ? palette::kDistanceLabel : palette::kLabel);
        strokeText(cr, label.text, label.left, label.top, label.capHeight);
    }
}

// The x of the 4 m circle's inner edge (or a ring's outer edge) at a height dy from the centre,
// measured from the centre.
double reachAt(double radius, double dy) { return std::sqrt(radius * radius - dy * dy); }
} // namespace

double PadLabel::width() const { return strokeTextWidth(text, capHeight); }
double PadLabel::inkLeft() const { return left - strokeOf(*this) / 2; }
double PadLabel::inkTop() const { return top - strokeOf(*this) / 2; }
double PadLabel::inkRight() const { return left + width() + strokeOf(*this) / 2; }
double PadLabel::inkBottom() const { return top + capHeight + strokeOf(*this) / 2; }

std::vector<PadLabel> padLettering()
{
    using namespace geometry;
    const double c = kPadSize / 2;
    const double outer = kPadRings * kPadMetre;
    const double outerInside = outer - kOuterRingWidth / 2;
    const double handle = kPadHandleDiameter / 2;
    const double h = kLabelHeight;
    std::vector<PadLabel> labels;
    auto centred = [&](const std::string& text, double centreX, double centreY) {
        labels.push_back({text, centreX - strokeTextWidth(text, h) / 2, centreY - h / 2, h, false});
    };
    // Front and back on their axis, midway between the handle's reach at the compass point and
    // the 3 m ring.
    const double reach = c - outer + handle;
    const double third = c - (kPadRings - 1) * kPadMetre;
    centred("FRONT", c, (reach + third) / 2);
    centred("BACK", c, kPadSize - (reach + third) / 2);
    // Left and right just above the left-right axis, over the handle's reach, as near the 4 m
    // circle as the clearance allows.
    const double sideTop = c - handle - kClearance - kDirectionStroke / 2 - h;
    const double sideMargin = reachAt(outerInside, c - sideTop + kDirectionStroke / 2) - kClearance - kDirectionStroke / 2;
    labels.push_back({"LEFT", c - sideMargin, sideTop, h, false});
    labels.push_back({"RIGHT", c + sideMargin - strokeTextWidth("RIGHT", h), sideTop, h, false});
    // The distances just below the axis on the right, each inside its ring (the 4 m circle's
    // with the clearance), clear of the handle at the right compass point as the sides are.
    const double distanceTop = c + handle + kClearance + kDistanceStroke / 2;
    const double lowest = distanceTop + h + kDistanceStroke / 2 - c;
    for (int metre = 1; metre <= kPadRings; ++metre) {
        const bool last = metre == kPadRings;
        const std::string text = last ? std::to_string(metre) + " m" : std::to_string(metre);
        const double edge = last ? reachAt(outerInside, lowest) - kClearance
                                 : reachAt(metre * kPadMetre - kRingWidth / 2, lowest) - 3;
        labels.push_back({text, c + edge - kDistanceStroke / 2 - strokeTextWidth(text, h), distanceTop, h, true});
    }
    return labels;
}

void drawPad(cairo_t* cr, PadLayers layers)
{
    using namespace geometry;
    const double c = kPadSize / 2;
    const double outer = kPadRings * kPadMetre;
    if (layers == PadLayers::everything) {
        roundedSquare(cr, kPadSize, 6);
        setSource(cr, palette::kPadBackground);
        cairo_fill(cr);
        // Inside the 4 m circle positions are taken as they are; outside they are drawn in to it.
        cairo_new_path(cr);
        cairo_arc(cr, c, c, outer, 0, 2 * kPi);
        setSource(cr, palette::kPadInside);
        cairo_fill(cr);
    }
    if (layers != PadLayers::lettering)
        drawLines(cr);
    if (layers != PadLayers::lines)
        drawLettering(cr);
}

ArtImage padBackground()
{
    return {"pad-background", geometry::kPadSize, geometry::kPadSize, [](cairo_t* cr) { drawPad(cr); }};
}

} // namespace velmora::art
