// Stroked capitals and digits; see StrokeLettering.h.
#include "MathConstants.h"
#include "StrokeLettering.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <vector>

namespace velmora::art {

namespace {

struct Point {
    double x, y;
};
using Stroke = std::vector<Point>;
using Glyph = std::vector<Stroke>;

// Each character advances by width plus gap, 5.6 grid units, whatever its shape.
constexpr double kGlyphWidth = 4;
constexpr double kGlyphHeight = 6;
constexpr double kGap = 1.6;
using Velmora::kPi;

// Points of an elliptic arc from `from` to `to` degrees, counter-clockwise on the screen (y
// grows downwards, so a point at t degrees lies at centre + (rx cos t, -ry sin t)).
Stroke arc(double cx, double cy, double rx, double ry, double from, double to, Stroke start = {})
{
    // About one segment per ten degrees, and at least four: a half turn takes 18 segments, hence
    // 19 points.
    const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 10));
    for (int i = 0; i <= steps; ++i) {
        const double t = (from + (to - from) * i / steps) * kPi / 180;
        // Points are added to the stroke passed in, so a straight line joins its last point to the
        // arc's beginning. That is how R's stem and bowl become one stroke.
        start.push_back({cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return start;
}

// Continues a stroke with straight segments; it works on its own copy and returns it, so calls can
// be nested as in B.
Stroke then(Stroke stroke, std::initializer_list<Point> more)
{
    stroke.insert(stroke.end(), more);
    return stroke;
}

const std::map<char, Glyph>& glyphs()
{
    // Built on the first call and only read afterwards; the language makes that first
    // initialisation safe between threads.
    static const std::map<char, Glyph> table = {
        {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.7, 4}, {3.3, 4}}}},
        {'B', {then(arc(2.5, 4.5, 1.5, 1.5, 90, -90, then(arc(2.4, 1.5, 1.5, 1.5, 90, -90, {{0, 3}, {0, 0}, {2.4, 0}}),
                                                          {{0, 3}, {2.5, 3}})),
                    {{0, 6}, {0, 3}})}},
        {'C', {arc(2, 3, 2, 3, 40, 320)}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {'G', {then(arc(2, 3, 2, 3, 40, 360), {{2.3, 3}})}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.8}}, {{1.4, 2.7}, {4, 6}}}},
        {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', {arc(2, 3, 2, 3, 0, 360)}},
        {'R', {then(arc(2.4, 1.6, 1.6, 1.6, 90, -90, {{0, 6}, {0, 0}, {2.4, 0}}), {{0, 3.2}}), {{2.2, 3.2}, {4, 6}}}},
        {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'X', {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'+', {{{0.5, 3}, {3.5, 3}}, {{2, 1.5}, {2, 4.5}}}},
        {'-', {{{0.8, 3}, {3.2, 3}}}},
        {'1', {{{0.8, 1.2}, {2, 0}, {2, 6}}, {{0.8, 6}, {3.2, 6}}}},
        {'2', {then(arc(2, 1.8, 2, 1.8, 160, -40), {{0, 6}, {4, 6}})}},
        {'3', {arc(2, 1.5, 1.9, 1.5, 150, -90), arc(2, 4.5, 2, 1.5, 90, -150)}},
        {'4', {{{3, 6}, {3, 0}, {0, 4.2}, {4, 4.2}}}},
        {'m', {{{0, 3}, {0, 6}}, then(arc(1, 4, 1, 1, 180, 0), {{2, 6}}), then(arc(3, 4, 1, 1, 180, 0), {{4, 6}})}},
    };
    return table;
}

} // namespace

double strokeTextWidth(const std::string& text, double capHeight)
{
    // Without this, the formula below would give an empty text a width of minus one gap.
    if (text.empty())
        return 0;
    const double unit = capHeight / kGlyphHeight;
    // The last character has no gap after it. FRONT at cap height 8 has a unit of 4/3 and measures
    // (5 * 5.6 - 1.6) * 4/3 = 35.2. The line width is not included, so ink reaches half a stroke
    // further on each side.
    return unit * (text.size() * (kGlyphWidth + kGap) - kGap);
}

// Scales the points rather than the context, so the caller's line width stays the same at any cap
// height. All glyphs form one path stroked once, so a translucent colour does not darken where
// strokes cross.
void strokeText(cairo_t* cr, const std::string& text, double x, double top, double capHeight)
{
    const double unit = capHeight / kGlyphHeight;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    double left = x;
    for (char c : text) {
        const auto found = glyphs().find(c);
        if (found != glyphs().end())
            for (const Stroke& stroke : found->second)
                for (size_t i = 0; i < stroke.size(); ++i) {
                    const double px = left + stroke[i].x * unit, py = top + stroke[i].y * unit;
                    // Every stroke starts a new subpath; otherwise a line would link it to the one
                    // before.
                    if (i == 0)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                }
        // Outside the glyph test, so a character not in the table, such as the space in "4 m",
        // still takes up its cell.
        left += (kGlyphWidth + kGap) * unit;
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void strokeTextCentred(cairo_t* cr, const std::string& text, double centreX, double centreY, double capHeight)
{
    strokeText(cr, text, centreX - strokeTextWidth(text, capHeight) / 2, centreY - capHeight / 2, capHeight);
}

} // namespace velmora::art
