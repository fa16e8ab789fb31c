/*
 * Draws accuracy reports as a PNG picture: a grid of panels, each a table with one row per
 * direction and one column per frequency band, its cells coloured and labelled with the error in
 * dB, and summary figures below. drawErrorPicture works out the image size, places each panel and
 * writes the file, while drawPanel paints one table through the small colour and text helpers. All
 * of them share one cairo context, so the colour and font set last apply to whatever is drawn
 * next.
 */
#include "ErrorPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace VelmoraRender {

namespace {

// Sizes are in pixels. The top margin has to hold the title and band names that drawPanel puts
// above its first row, and the footer the three lines below its last.
constexpr double kCell = 46.0;
constexpr double kRowHeight = 26.0;
constexpr double kLeftMargin = 58.0;
constexpr double kTopMargin = 52.0;
constexpr double kFooter = 64.0;
constexpr double kGap = 28.0;
constexpr double kFullColourDb = 10.0;

// Zero is white; positive errors shade to red and negative ones to blue, with full colour from 10
// dB up. At +5 dB t is 0.5, giving (1.0, 0.625, 0.6).
void colourFor(cairo_t* cr, double db)
{
    const double t = std::clamp(std::fabs(db) / kFullColourDb, 0.0, 1.0);
    if (db >= 0.0)
        cairo_set_source_rgb(cr, 1.0, 1.0 - 0.75 * t, 1.0 - 0.8 * t);
    else
        cairo_set_source_rgb(cr, 1.0 - 0.8 * t, 1.0 - 0.6 * t, 1.0);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // y is the baseline. Subtracting the bearing as well as half the width centres the visible ink
    // on x, not the text's origin.
    cairo_move_to(cr, centred ? x - extents.width / 2 - extents.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

// %g drops trailing zeros: 500 gives "500", 1000 gives "1k" and 12500 gives "12.5k".
std::string bandName(double hz)
{
    char s[16];
    if (hz >= 1000.0)
        std::snprintf(s, sizeof s, "%gk", hz / 1000.0);
    else
        std::snprintf(s, sizeof s, "%g", hz);
    return s;
}

// x0 is the panel's left edge, but y0 is the top of the first table row; the headings go above it.
void drawPanel(cairo_t* cr, double x0, double y0, const ErrorPanel& panel)
{
    const std::vector<double>& bands = accuracyBands();
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    text(cr, x0, y0 - 30, panel.title, 15);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (std::size_t b = 0; b < bands.size(); ++b)
        text(cr, x0 + kLeftMargin + (b + 0.5) * kCell, y0 - 8, bandName(bands[b]), 11, true);
    const std::vector<DirectionAccuracy>& rows = panel.report.directions;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = y0 + r * kRowHeight;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        char label[16];
        std::snprintf(label, sizeof label, "%g\xC2\xB0", rows[r].azimuthDegrees);
        text(cr, x0 + 4, y + kRowHeight * 0.65, label, 11);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const double l = rows[r].bandError[0][b], rr = rows[r].bandError[1][b];
            // The cell shows whichever of the two errors is larger in magnitude, with its sign
            // kept: 2.0 and -3.5 give -3.5.
            const double e = std::fabs(l) >= std::fabs(rr) ? l : rr;
            colourFor(cr, e);
            // One pixel less each way leaves a thin white line between cells.
            cairo_rectangle(cr, x0 + kLeftMargin + b * kCell, y, kCell - 1, kRowHeight - 1);
            cairo_fill(cr);
            // colourFor left the cell's colour as the source, so dark has to be set again for the
            // number.
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            char value[16];
            std::snprintf(value, sizeof value, "%+.1f", e);
            text(cr, x0 + kLeftMargin + (b + 0.5) * kCell, y + kRowHeight * 0.65, value, 10, true);
        }
    }
    const AccuracyFigures& f = panel.report.figures;
    char line[200];
    // Baselines at 18, 34 and 50 below the last row stay within the footer's 64.
    const double y = y0 + rows.size() * kRowHeight + 18;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    std::snprintf(line, sizeof line, "worst band error %.1f dB (to 8 kHz), %.1f dB at 16 kHz", f.worstBandError,
                  f.worstBandError16k);
    text(cr, x0 + 4, y, line, 11);
    std::snprintf(line, sizeof line, "ILD %.1f dB, ITD %.0f \xC2\xB5s, level spread %.1f dB", f.worstIldError,
                  f.worstItdError, f.levelSpread);
    text(cr, x0 + 4, y + 16, line, 11);
    std::snprintf(line, sizeof line, "front/back correlation %.2f", f.frontBackCorrelation);
    text(cr, x0 + 4, y + 32, line, 11);
}

}  // namespace

void drawErrorPicture(const std::string& file, const std::string& heading, const std::vector<ErrorPanel>& panels,
                      int columns)
{
    // The first panel's direction count sets the height for all, so the panels need equally many
    // directions. With no panels only the heading is drawn.
    const std::size_t directions = panels.empty() ? 0 : panels.front().report.directions.size();
    const double panelWidth = kLeftMargin + accuracyBands().size() * kCell;
    const double panelHeight = kTopMargin + directions * kRowHeight + kFooter;
    // Rounds up, so 5 panels in 2 columns take 3 rows. columns must be at least 1.
    const int rows = (static_cast<int>(panels.size()) + columns - 1) / columns;
    const int width = static_cast<int>(kGap + columns * (panelWidth + kGap));
    const int height = static_cast<int>(40 + rows * (panelHeight + kGap));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    text(cr, kGap, 26, heading, 13);
    for (std::size_t p = 0; p < panels.size(); ++p) {
        // Panels fill row by row: with 2 columns, panel 3 lands in the second column of the second
        // row.
        const double x = kGap + static_cast<double>(p % columns) * (panelWidth + kGap);
        const double y = 40 + static_cast<double>(p / columns) * (panelHeight + kGap) + kTopMargin;
        drawPanel(cr, x, y, panels[p]);
    }
    cairo_destroy(cr);
    // The status is kept so that the surface is released before a failure throws.
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file + ": " + cairo_status_to_string(status));
}

}  // namespace VelmoraRender
