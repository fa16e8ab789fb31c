// The knob filmstrips; see KnobArt.h.
#include "KnobArt.h"

#include "ArtStyle.h"
#include "MathConstants.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace velmora::art {

namespace {
using Velmora::kPi;

double radians(double degrees) { return degrees * kPi / 180; }

void setSource(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }
} // namespace

// Paints back to front: track, value arc, notch, body, pointer, so each later part covers what it
// overlaps. Cairo's saved state leaves out the current path, hence a new path before each part.
void drawKnob(cairo_t* cr, double size, double value, KnobKind kind, KnobLook look)
{
    using namespace geometry;
    const double c = size / 2;
    const double trackRadius = size * 0.41;
    const double trackWidth = size * 0.075;
    const double start = radians(kKnobStartDegrees);
    const double end = radians(kKnobStartDegrees + kKnobSweepDegrees);
    // A value outside 0..1 rests at the nearer end of the travel.
    const double angle = start + (end - start) * std::clamp(value, 0.0, 1.0);

    cairo_save(cr);
    if (look.mirrored) {
        // The same knob seen in a mirror: lit from above as before, turning the other way.
        cairo_translate(cr, size, 0);
        // With the translation before it, this sends x to size - x, so the frame still fills
        // 0..size. Without the translation the knob would land left of the frame.
        cairo_scale(cr, -1, 1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Colour& arc = look.secondary ? palette::kSecondaryArc : palette::kAccent;
    const Colour& pointer = look.secondary ? palette::kSecondaryPointer : palette::kPointer;

    cairo_new_path(cr);
    cairo_set_line_width(cr, trackWidth);
    setSource(cr, palette::kKnobTrack);
    cairo_arc(cr, c, c, trackRadius, start, end);
    cairo_stroke(cr);

    // The value arc; a bipolar knob's starts at the top, where the value is the middle.
    const double origin = kind == KnobKind::bipolar ? (start + end) / 2 : start;
    // At the origin there is nothing to show, yet a zero-length stroke with round caps would leave
    // a dot.
    if (std::abs(angle - origin) > 1e-9) {
        cairo_new_path(cr);
        setSource(cr, arc);
        // cairo_arc raises an end angle below its start by whole turns, so an arc running back
        // from the origin needs the negative form or it would go the long way round.
        if (angle > origin)
            cairo_arc(cr, c, c, trackRadius, origin, angle);
        else
            cairo_arc_negative(cr, c, c, trackRadius, origin, angle);
        cairo_stroke(cr);
    }
    if (kind == KnobKind::bipolar) {
        // A notch at the centre of the travel.
        cairo_new_path(cr);
        cairo_set_line_width(cr, size * 0.03);
        setSource(cr, palette::kRingLabel);
        // For size 100 the notch runs from 47.75 to 44.75 above the centre, starting at the
        // track's outer edge (41 + 3.75).
        cairo_move_to(cr, c, c - trackRadius - trackWidth * 0.9);
        cairo_line_to(cr, c, c - trackRadius - trackWidth * 0.5);
        cairo_stroke(cr);
    }

    // The body: lit from above.
    const double bodyRadius = size * 0.31;
    cairo_pattern_t* light = cairo_pattern_create_linear(0, c - bodyRadius, 0, c + bodyRadius);
    cairo_pattern_add_color_stop_rgb(light, 0, palette::kKnobBodyLight.red, palette::kKnobBodyLight.green,
                                     palette::kKnobBodyLight.blue);
    cairo_pattern_add_color_stop_rgb(light, 1, palette::kKnobBodyDark.red, palette::kKnobBodyDark.green,
                                     palette::kKnobBodyDark.blue);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, bodyRadius, 0, 2 * kPi);
    cairo_set_source(cr, light);
    // The circle is kept for the rim's stroke below.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so ours can go.
    cairo_pattern_destroy(light);
    cairo_set_line_width(cr, size * 0.025);
    setSource(cr, palette::kKnobRim);
    cairo_stroke(cr);

    cairo_new_path(cr);
    cairo_set_line_width(cr, size * 0.055);
    setSource(cr, pointer);
    cairo_move_to(cr, c + std::cos(angle) * bodyRadius * 0.3, c + std::sin(angle) * bodyRadius * 0.3);
    cairo_line_to(cr, c + std::cos(angle) * bodyRadius * 0.85, c + std::sin(angle) * bodyRadius * 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
}

ArtImage knobStrip(const std::string& stem, KnobKind kind, KnobLook look)
{
    using namespace geometry;
    // Kind and look are captured by value, since the function is called after these parameters are
    // gone.
    return {stem, kKnobSize, kKnobSize * kKnobFrames, [kind, look](cairo_t* cr) {
                for (int frame = 0; frame < kKnobFrames; ++frame) {
                    cairo_save(cr);
                    cairo_translate(cr, 0, frame * kKnobSize);
                    cairo_rectangle(cr, 0, 0, kKnobSize, kKnobSize);
                    // Clips only ever shrink, so the restore at the end of each pass is what lets
                    // the next frame show at all.
                    cairo_clip(cr);
                    // Dividing by one less than the count puts the last frame exactly at 1: five
                    // frames would give 0, 0.25, 0.5, 0.75 and 1. The cast prevents integer
                    // division.
                    drawKnob(cr, kKnobSize, static_cast<double>(frame) / (kKnobFrames - 1), kind, look);
                    cairo_restore(cr);
                }
            }};
}

} // namespace velmora::art
