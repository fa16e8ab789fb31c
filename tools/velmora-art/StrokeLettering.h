// Capital letters, digits and a few signs drawn as strokes, so that the labels in the art look the
// same on every machine whatever fonts it has (the art files must come out byte for byte the
// same). Glyphs are polylines on a grid 4 units wide and 6 high (the cap height), y down.
// Plain functions over a cairo context; any thread.
#pragma once

#include <string>

using cairo_t = struct _cairo;

namespace velmora::art {

// Width of text at a cap height, from the left of the first glyph to the right of the last.
double strokeTextWidth(const std::string& text, double capHeight);

// Strokes text with the current source and line width, its left edge at x and its cap height
// between top and top + capHeight. Letters without a glyph take a space.
void strokeText(cairo_t* cr, const std::string& text, double x, double top, double capHeight);

// The same, centred on (centreX, centreY).
void strokeTextCentred(cairo_t* cr, const std::string& text, double centreX, double centreY, double capHeight);

} // namespace velmora::art
