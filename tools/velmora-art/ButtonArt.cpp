// The bypass button's icon; see ButtonArt.h.
#include "ButtonArt.h"

#include "ArtStyle.h"
#include "MathConstants.h"

#include <cairo.h>

namespace velmora::art {

namespace {
using Velmora::kPi;

void drawPowerSign(cairo_t* cr, const Colour& colour, bool glow)
{
    const double size = geometry::kBypassIconSize;
    const double c = size / 2;
    const double r = size * 0.36;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A wider, faint stroke under the lit sign.
    for (int pass = glow ? 0 : 1; pass < 2; ++pass) {
        // Pass 0 is the glow, 3.6 units wide at a quarter opacity; pass 1 draws the sign over it,
        // 1.8 wide and opaque. Unlit icons start at pass 1.
        cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, pass == 0 ? 0.25 : 1.0);
        cairo_set_line_width(cr, pass == 0 ? size * 0.2 : size * 0.1);
        cairo_new_path(cr);
        // Angles grow clockwise on screen, with -kPi / 2 at the top. Stopping 0.6 radians short on
        // both sides leaves a gap of 1.2 for the upright stroke.
        cairo_arc(cr, c, c + size * 0.04, r, -kPi / 2 + 0.6, 3 * kPi / 2 - 0.6);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, c, c - r - size * 0.06);
        cairo_line_to(cr, c, c - size * 0.02);
        cairo_stroke(cr);
    }
}
} // namespace

ArtImage bypassIcon(bool lit)
{
    const double size = geometry::kBypassIconSize;
    // lit is captured by value because the drawing runs after this function has returned.
    return {lit ? "bypass-icon-on" : "bypass-icon-off", size, size, [lit](cairo_t* cr) {
                drawPowerSign(cr, lit ? palette::kBypassOn : palette::kBypassOff, lit);
            }};
}

} // namespace velmora::art
