// The monitor's images; see MonitorArt.h.
#include "MonitorArt.h"

#include "MathConstants.h"

#include <cairo.h>

#include <cmath>

namespace velmora::monitorart {

namespace {

using Velmora::kPi;

void rgb(cairo_t* cr, unsigned hex, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, ((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha);
}

// The listener from above, front up, turned `yawDegrees` to the left (counter-clockwise), in a
// square of `size` whose top-left corner is at (0, top): the circle of the scene with marks at
// front, left, back and right (which stay), and the head with its nose and ears (which turn).
void drawHead(cairo_t* cr, double top, double size, double yawDegrees)
{
    const double c = size / 2;
    cairo_save(cr);
    cairo_translate(cr, c, top + c);

    // The scene's circle and its four marks.
    rgb(cr, 0x171a1f);
    cairo_arc(cr, 0, 0, size * 0.47, 0, 2 * kPi);
    cairo_fill(cr);
    rgb(cr, 0x3b434e);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, 0, 0, size * 0.44, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2;
        rgb(cr, k == 0 ? 0x4fd1c5 : 0x6f7a88);
        cairo_set_line_width(cr, k == 0 ? 3 : 2);
        cairo_move_to(cr, std::sin(a) * size * 0.40, -std::cos(a) * size * 0.40);
        cairo_line_to(cr, std::sin(a) * size * 0.47, -std::cos(a) * size * 0.47);
        cairo_stroke(cr);
    }

    // The head, turned: positive Yaw turns it to the left, counter-clockwise on the screen.
    cairo_rotate(cr, -yawDegrees * kPi / 180);
    const double r = size * 0.2;
    rgb(cr, 0x4fd1c5, 0.25);  // where the head faces
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, size * 0.38, -kPi / 2 - 0.35, -kPi / 2 + 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
    rgb(cr, 0x8d98a6);
    for (int side : {-1, 1}) {  // ears
        cairo_save(cr);
        cairo_translate(cr, side * r * 0.98, 0);
        cairo_scale(cr, 0.35, 0.6);
        cairo_arc(cr, 0, 0, r * 0.45, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -r * 0.28, -r * 0.9);  // nose
    cairo_line_to(cr, 0, -r * 1.3);
    cairo_line_to(cr, r * 0.28, -r * 0.9);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    rgb(cr, 0x0f1114);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A meter bar, bottom green to top red, lit or dark.
void drawMeter(cairo_t* cr, bool lit)
{
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, kMeterHeight, 0, 0);
    const double a = lit ? 1.0 : 0.22;
    cairo_pattern_add_color_stop_rgba(fill, 0.0, 0.31, 0.82, 0.77, a);
    cairo_pattern_add_color_stop_rgba(fill, 0.7, 0.31, 0.82, 0.77, a);
    cairo_pattern_add_color_stop_rgba(fill, 0.85, 1.0, 0.70, 0.28, a);
    cairo_pattern_add_color_stop_rgba(fill, 1.0, 0.95, 0.30, 0.25, a);
    cairo_rectangle(cr, 0, 0, kMeterWidth, kMeterHeight);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

}  // namespace

std::vector<art::ArtImage> monitorArt()
{
    return {
        {"head-yaw", kHeadViewSize, kHeadViewSize * kHeadFrames,
         [](cairo_t* cr) {
             for (int f = 0; f < kHeadFrames; ++f)
                 drawHead(cr, f * kHeadViewSize, kHeadViewSize, -180.0 + 360.0 * f / (kHeadFrames - 1));
         }},
        {"meter-on", kMeterWidth, kMeterHeight, [](cairo_t* cr) { drawMeter(cr, true); }},
        {"meter-off", kMeterWidth, kMeterHeight, [](cairo_t* cr) { drawMeter(cr, false); }},
    };
}

}  // namespace velmora::monitorart
