/*
 * Paints one fixed-size picture into a cairo image surface and streams it as a PNG into the
 * caller's pending file. The map goes down first, then the paths over it, then the legend and the
 * level bars, all through one cairo context, so colour, font size, line width and dashes set by
 * one step stay in force for the next unless saved and restored. Positions come from PlotGeometry,
 * which keeps the axes, the map image and the paths aligned. Drawing calls are not checked one by
 * one: cairo remembers the first error in the context, and it is read once before the PNG is
 * written.
 */
#include "DirectionPlot.h"

#include "MathConstants.h"
#include "PendingFile.h"
#include "RenderError.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace VelmoraRender {

namespace {

using G = PlotGeometry;
using Velmora::kPi;

using Rgb = PlotColour;

// Light colours that stand out on the dark and the bright parts of the map alike.
constexpr Rgb kPathColours[] = {{1.0, 1.0, 1.0}, {0.3, 0.9, 1.0}, {0.5, 1.0, 0.4},
                                {1.0, 0.5, 0.9}, {0.55, 0.65, 1.0}, {0.7, 1.0, 0.85}};

// A dark-to-bright ramp (black, violet, red, orange, pale yellow) that stays readable in grey.
Rgb heatColour(double t)
{
    // Five stops make four equal segments, so t is scaled to 0 .. 4: its whole part picks the
    // segment and the rest blends between its ends. For example t = 0.625 becomes 2.5, halfway
    // between stops 2 and 3.
    static const Rgb kStops[] = {{0.00, 0.00, 0.02}, {0.33, 0.06, 0.43}, {0.73, 0.21, 0.33},
                                 {0.98, 0.55, 0.04}, {0.99, 1.00, 0.64}};
    t = std::clamp(t, 0.0, 1.0) * 4.0;
    // At t = 1 the whole part is 4, and the stop after it would lie past the table; capped to 3,
    // the fraction becomes 1 and gives exactly the last stop.
    const int i = std::min(static_cast<int>(t), 3);
    const double f = t - i;
    const Rgb& a = kStops[i];
    const Rgb& b = kStops[i + 1];
    return {a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b)};
}

// Finds the smallest step of 1, 2 or 5 times a power of ten that is at least range / wanted, so an
// axis gets about `wanted` steps or fewer. A range of 37 with 10 wanted gives raw 3.7 and power 1,
// so 5; a range of 72 gives 7.2, above 5, so 10. The range must be above zero because of the
// logarithm.
double niceStep(double range, int wanted)
{
    const double raw = range / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10.0 * power;
}

// Writes in the context's current colour with its baseline at y. `alignX` is the share of the
// text's width that lies left of x: 0 starts at x, 0.5 centres on it and 1 ends there. The font
// size stays set afterwards.
void text(cairo_t* cr, double x, double y, const std::string& s, double alignX, double size = 13.0)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // The bearing is the gap between the origin and the first ink; taking it off puts the ink
    // itself, not the origin, at the aligned place.
    cairo_move_to(cr, x - alignX * extents.width - extents.x_bearing, y);
    cairo_show_text(cr, s.c_str());
}

// `format` must hold exactly one conversion for a double; a result of 32 characters or more is cut
// to fit the buffer.
std::string formatted(const char* format, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// These deleters give up one cairo reference each. A context keeps its own reference to a surface
// it uses, so a local image may go out of scope after it has been painted.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// The map as an image of one pixel per column and azimuth, each column in dB below its own
// loudest cell; a column far below the loudest of the whole render stays dark.
Surface mapImage(const DirectionMap& map)
{
    const int columns = map.columns();
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, kMapAzimuths));
    const std::vector<double> energy = map.energies();
    const double loudest = *std::max_element(energy.begin(), energy.end());
    // Energies are powers, so decibels divide by 10, not 20: -120 dB is a factor of 1e-12 of the
    // loudest cell.
    const double audible = loudest * std::pow(10.0, G::kMapSilenceDb / 10.0);
    // cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
    // otherwise it may work from stale contents.
    cairo_surface_flush(image.get());
    unsigned char* pixels = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int column = 0; column < columns; ++column) {
        const auto first = energy.begin() + static_cast<std::ptrdiff_t>(column) * kMapAzimuths;
        const double peak = *std::max_element(first, first + kMapAzimuths);
        // Written as !(peak > 0.0) so that a NaN peak counts as silent too; a column of zeros must
        // be caught here because the cells are divided by the peak.
        const bool silent = !(peak > 0.0) || peak < audible;
        for (int row = 0; row < kMapAzimuths; ++row) {
            const double e = first[row];
            // A cell with no energy has no logarithm and gets a level so low that heatColour
            // clamps it to the darkest stop. Otherwise a cell at a hundredth of the peak is at -20
            // dB, which with the 40 dB range gives 0.5, the middle of the ramp.
            const double db = (!silent && e > 0.0) ? 10.0 * std::log10(e / peak) : -1e9;
            const Rgb c = heatColour(1.0 + db / G::kMapRangeDb);
            // Highest azimuth in the top pixel row.
            auto* pixel = reinterpret_cast<std::uint32_t*>(pixels + (kMapAzimuths - 1 - row) * stride) + column;
            *pixel = (static_cast<std::uint32_t>(c.r * 255.0 + 0.5) << 16) |
                     (static_cast<std::uint32_t>(c.g * 255.0 + 0.5) << 8) | static_cast<std::uint32_t>(c.b * 255.0 + 0.5);
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

void drawMap(cairo_t* cr, const PlotContent& content)
{
    Surface image = mapImage(*content.map);
    cairo_save(cr);
    // The clip, shift and scale hold only until the restore, so the axes below are drawn in plain
    // picture pixels. Inside, one image pixel is one column wide and one degree high, stretched to
    // fill the map's rectangle.
    cairo_rectangle(cr, G::kMapLeft, G::kMapTop, G::kMapWidth, G::kMapHeight);
    cairo_clip(cr);
    cairo_translate(cr, G::kMapLeft, G::kMapTop);
    cairo_scale(cr, static_cast<double>(G::kMapWidth) / content.map->columns(),
                static_cast<double>(G::kMapHeight) / kMapAzimuths);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source. Nearest
    // keeps each cell a flat block instead of blending neighbouring times and azimuths.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);

    // Azimuth axis.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.0);
    for (int degrees = -180; degrees <= 180; degrees += 45) {
        const double y = G::yOfAzimuth(degrees);
        cairo_move_to(cr, G::kMapLeft - 6, y);
        cairo_line_to(cr, G::kMapLeft, y);
        cairo_stroke(cr);
        text(cr, G::kMapLeft - 9, y + 4, std::to_string(degrees), 1.0, 12.0);
    }
    cairo_save(cr);
    cairo_translate(cr, 24, G::kMapTop + G::kMapHeight / 2.0);
    cairo_rotate(cr, -kPi / 2.0);
    text(cr, 0, 0, "azimuth (degrees; 0 front, 90 left, -90 right)", 0.5, 13.0);
    cairo_restore(cr);

    // Time axis.
    const double seconds = content.seconds;
    const double step = seconds > 0.0 ? niceStep(seconds, 10) : 1.0;
    // Each tick is computed as i * step, so rounding errors do not add up, and the tiny slack
    // keeps a last tick that rounding puts just above the end. With 37 seconds the step is 5 and
    // the ticks run from 0 to 35; with no length only the tick at 0 is drawn.
    for (int i = 0; i * step <= seconds * (1.0 + 1e-9); ++i) {
        const double t = i * step;
        const double x = G::xOfTime(t, seconds);
        cairo_move_to(cr, x, G::kMapTop + G::kMapHeight);
        cairo_line_to(cr, x, G::kMapTop + G::kMapHeight + 6);
        cairo_stroke(cr);
        text(cr, x, G::kMapTop + G::kMapHeight + 20, formatted(step < 1.0 ? "%.2f" : "%.0f", t), 0.5, 12.0);
    }
    text(cr, G::kMapLeft + G::kMapWidth / 2.0, G::kMapTop + G::kMapHeight + 40, "time (s)", 0.5);

    // Colour legend.
    const double legendX = G::kMapLeft + G::kMapWidth + 20;
    // One strip per pixel row, from the brightest colour at the top downwards, through the same
    // ramp as the map so that the two match. The label for -10 dB sits a quarter of the way down,
    // 110 of 440 pixels.
    for (int i = 0; i < G::kMapHeight; ++i) {
        const Rgb c = heatColour(1.0 - static_cast<double>(i) / G::kMapHeight);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, legendX, G::kMapTop + i, 16, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (int db = 0; db >= -static_cast<int>(G::kMapRangeDb); db -= 10)
        text(cr, legendX + 22, G::kMapTop + (-db / G::kMapRangeDb) * G::kMapHeight + 4, std::to_string(db), 0.0, 11.0);
    cairo_save(cr);
    cairo_translate(cr, legendX + 62, G::kMapTop + G::kMapHeight / 2.0);
    cairo_rotate(cr, -kPi / 2.0);
    text(cr, 0, 0, "dB below the loudest direction at that time", 0.5, 12.0);
    cairo_restore(cr);
    // The half pixel centres the one-pixel line on a pixel row and column; on whole coordinates it
    // would smear over two.
    cairo_rectangle(cr, G::kMapLeft + 0.5, G::kMapTop + 0.5, G::kMapWidth - 1, G::kMapHeight - 1);
    cairo_stroke(cr);
}

// How a path is drawn, on the map and in the legend: dashed in its colour.
void setPathStroke(cairo_t* cr, const Rgb& colour)
{
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 2.0);
    const double dashes[] = {8.0, 4.0};
    cairo_set_dash(cr, dashes, 2, 0.0);
}

// Each path as a line over the map, broken where it wraps from +180 to -180 degrees.
void drawPaths(cairo_t* cr, const PlotContent& content)
{
    // Two samples per pixel of width; the loop includes both ends, so the line reaches the end of
    // the render.
    const int samples = 2 * G::kMapWidth;
    for (std::size_t index = 0; index < content.paths.size(); ++index) {
        // A source without a path is skipped but keeps its index, so the later paths have the same
        // colours here as in plotLegend.
        const PositionPath& path = content.paths[index].path;
        if (!path.isSet())
            continue;
        const Rgb colour = pathColour(index);
        cairo_save(cr);
        cairo_rectangle(cr, G::kMapLeft, G::kMapTop, G::kMapWidth, G::kMapHeight);
        cairo_clip(cr);
        setPathStroke(cr, colour);
        bool drawing = false;
        double previous = 0.0;
        for (int i = 0; i <= samples; ++i) {
            const double t = content.seconds * i / samples;
            const Position p = path.at(t);
            if (std::hypot(p.x, p.y) < 1e-9) {  // the centre has no direction
                drawing = false;
                continue;
            }
            const double az = azimuthDegrees(p);
            const double x = G::xOfTime(t, content.seconds);
            // Neighbouring samples more than half a turn apart are taken as a wrap: from 179 to
            // -179 is a difference of 358, so the pen is lifted instead of drawing a line down the
            // whole map. The pen is also lifted after a pass through the centre, so no line
            // bridges the gap.
            if (drawing && std::fabs(az - previous) <= 180.0)
                cairo_line_to(cr, x, G::yOfAzimuth(az));
            else
                cairo_move_to(cr, x, G::yOfAzimuth(az));
            drawing = true;
            previous = az;
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// The legend under the time axis: a swatch of the map's dark with the path's dashes on it (none
// for a source without a path), then the text, in rows; what does not fit is counted at the end.
void drawLegend(cairo_t* cr, const PlotContent& content)
{
    const std::vector<LegendEntry> entries = plotLegend(content);
    // Entries are measured at the size they are drawn with below; if one size changes, the other
    // must too, or the widths used for the layout will be wrong.
    cairo_set_font_size(cr, 12.0);
    double x = G::kMapLeft;
    int row = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& entry = entries[i];
        cairo_text_extents_t extents;
        cairo_text_extents(cr, entry.text.c_str(), &extents);
        const double width = G::kLegendSwatchWidth + 6 + extents.x_advance;
        if (x > G::kMapLeft && x + width > G::kMapLeft + G::kMapWidth) {
            x = G::kMapLeft;
            ++row;
        }
        const double top = G::kLegendTop + row * G::kLegendRowHeight;
        const bool lastRow = row == G::kLegendRows - 1;
        if (lastRow && i + 1 < entries.size()) {
            // Keep room on the last row for the count of the entries that do not fit.
            const std::string more = "and " + std::to_string(entries.size() - i) + " more";
            cairo_text_extents_t moreExtents;
            cairo_text_extents(cr, more.c_str(), &moreExtents);
            if (x + width + 20 + moreExtents.x_advance > G::kMapLeft + G::kMapWidth) {
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
                text(cr, x, top + G::kLegendSwatchHeight - 1, more, 0.0, 12.0);
                return;
            }
        }
        if (entry.drawn) {
            cairo_set_source_rgb(cr, 0.0, 0.0, 0.02);
            cairo_rectangle(cr, x, top, G::kLegendSwatchWidth, G::kLegendSwatchHeight);
            cairo_fill(cr);
            cairo_save(cr);
            setPathStroke(cr, entry.colour);
            cairo_move_to(cr, x + 2, top + G::kLegendSwatchHeight / 2.0);
            cairo_line_to(cr, x + G::kLegendSwatchWidth - 2, top + G::kLegendSwatchHeight / 2.0);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        // The text starts at the same offset whether or not a swatch was drawn, which matches the
        // width measured above.
        text(cr, x + G::kLegendSwatchWidth + 6, top + G::kLegendSwatchHeight - 1, entry.text, 0.0, 12.0);
        x += width + 20;
    }
}

void drawBars(cairo_t* cr, const PlotContent& content)
{
    const double top = G::kBarsTop;
    const double height = G::kBarsHeight;
    const double bottom = top + height;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, G::kMapLeft, top - 14, "RMS level per channel (dBFS), " + content.convention, 0.0, 13.0);
    cairo_set_line_width(cr, 1.0);
    // Grid lines at -60, -40, -20 and 0 dB. Heights are the share of the range above the floor:
    // -20 dB is 40 of 60, so 100 of the 150 pixels. The bars use the same formula and stay in line
    // with the grid.
    for (double db = G::kBarsFloorDb; db <= 0.0; db += 20.0) {
        const double y = bottom - (db - G::kBarsFloorDb) / -G::kBarsFloorDb * height;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, G::kMapLeft, y + 0.5);
        cairo_line_to(cr, G::kMapLeft + G::kMapWidth, y + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, G::kMapLeft - 9, y + 4, formatted("%.0f", db), 1.0, 12.0);
    }

    const std::size_t count = content.bars.size();
    // Counting at least one channel avoids a division by zero when there are no bars. With four
    // channels a slot is 250 pixels: the bar takes 175 and 37.5 stay free on either side.
    const double slot = static_cast<double>(G::kMapWidth) / static_cast<double>(std::max<std::size_t>(count, 1));
    for (std::size_t i = 0; i < count; ++i) {
        const ChannelBar& bar = content.bars[i];
        const double x = G::kMapLeft + slot * i + slot * 0.15;
        // Silence can arrive as minus infinity, which is drawn as a bar of no height and labelled
        // "< -60". A level above 0 dB is drawn at full height, but its label shows the true value.
        const double level = std::isfinite(bar.rmsDb) ? std::clamp(bar.rmsDb, G::kBarsFloorDb, 0.0) : G::kBarsFloorDb;
        const double barHeight = (level - G::kBarsFloorDb) / -G::kBarsFloorDb * height;
        cairo_set_source_rgb(cr, 0.22, 0.42, 0.69);
        cairo_rectangle(cr, x, bottom - barHeight, slot * 0.7, barHeight);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, x + slot * 0.35, bottom + 16, bar.name, 0.5, 12.0);
        const std::string value = bar.rmsDb >= G::kBarsFloorDb ? formatted("%.1f", bar.rmsDb)
                                                                : formatted("< %.0f", G::kBarsFloorDb);
        text(cr, x + slot * 0.35, bottom - barHeight - 4, value, 0.5, 11.0);
    }
    text(cr, G::kMapLeft + G::kMapWidth / 2.0, bottom + 36, "channel", 0.5);
}

// The file cairo writes the PNG into, and the reason a write failed (cairo keeps only that one did).
struct PlotStream {
    PendingFile& file;
    int error = 0;
};

// cairo calls this with successive pieces of the PNG. The reason is copied from errno right after
// the failed write, before another call can change it.
cairo_status_t writeToFile(void* stream, const unsigned char* data, unsigned int length)
{
    auto* s = static_cast<PlotStream*>(stream);
    if (s->file.write(data, length))
        return CAIRO_STATUS_SUCCESS;
    s->error = errno;
    return CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// The colours repeat after the sixth source, so index 6 is drawn like index 0.
PlotColour pathColour(std::size_t index) { return kPathColours[index % std::size(kPathColours)]; }

// The colour follows the position in `paths`, not in the returned list. A lone source without a
// path gives an empty list, since there is nothing to tell apart.
std::vector<LegendEntry> plotLegend(const PlotContent& content)
{
    std::vector<LegendEntry> entries;
    const bool scene = content.paths.size() > 1;
    for (std::size_t i = 0; i < content.paths.size(); ++i) {
        const PlotPath& path = content.paths[i];
        if (path.path.isSet())
            entries.push_back({path.label, pathColour(i), true});
        else if (scene)
            entries.push_back({path.label + " (no path given)", pathColour(i), false});
    }
    return entries;
}

void writeDirectionPlot(PendingFile& file, const PlotContent& content)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, G::kWidth, G::kHeight));
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
    text(cr.get(), G::kMapLeft, 30, content.title, 0.0, 16.0);

    drawMap(cr.get(), content);
    drawPaths(cr.get(), content);
    drawLegend(cr.get(), content);
    drawBars(cr.get(), content);

    PlotStream stream{file};
    // A drawing error leaves the file unwritten. The message prefers the system's reason for a
    // failed write and falls back on cairo's own text when no write failed.
    cairo_status_t status = cairo_status(cr.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface.get(), writeToFile, &stream);
    if (status != CAIRO_STATUS_SUCCESS)
        throw RenderError(ExitCode::plotUnwritable,
                          "cannot write plot " + file.target() + ": " +
                              (stream.error != 0 ? std::strerror(stream.error) : cairo_status_to_string(status)));
}

}  // namespace VelmoraRender
