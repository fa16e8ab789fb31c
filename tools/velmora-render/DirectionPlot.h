// DirectionPlot: the PNG picture of a render, drawn with cairo on an image surface (no display
// needed). Top: the direction map, time across and azimuth up; each time column is scaled to its
// own loudest direction (in dB below it), so the direction of a quiet moment reads as clearly as
// that of a loud one, and the requested path of every source is drawn over it, with a legend of
// the paths' colours and, in a scene, the sources' file names. Bottom: one bar per written
// channel with its RMS level, which shows the loudness. Drawn once after the render, on the
// renderer's thread.
#pragma once

#include "DirectionMap.h"
#include "PositionPath.h"

#include <string>
#include <vector>

namespace VelmoraRender {

class PendingFile;

// The picture's geometry, fixed so that every plot of every render compares at a glance.
struct PlotGeometry {
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 820;
    static constexpr int kMapLeft = 90;
    static constexpr int kMapTop = 50;
    static constexpr int kMapWidth = 1000;
    static constexpr int kMapHeight = 440;
    static constexpr int kLegendTop = 544;  // the top of the legend's first row
    static constexpr int kLegendRowHeight = 18;
    static constexpr int kLegendRows = 2;
    static constexpr int kLegendSwatchWidth = 28;
    static constexpr int kLegendSwatchHeight = 10;
    static constexpr int kBarsTop = 620;
    static constexpr int kBarsHeight = 150;
    static constexpr double kMapRangeDb = 40.0;
    // A column this far below the loudest one is drawn as silence, not scaled up to full colour.
    static constexpr double kMapSilenceDb = -120.0;
    static constexpr double kBarsFloorDb = -60.0;

    // The vertical pixel centre of an azimuth in degrees (180 at the top, -180 at the bottom).
    static double yOfAzimuth(double degrees) { return kMapTop + (179.5 - degrees) / 360.0 * kMapHeight; }
    // The horizontal pixel of a time.
    static double xOfTime(double seconds, double totalSeconds)
    {
        return kMapLeft + (totalSeconds > 0.0 ? seconds / totalSeconds : 0.0) * kMapWidth;
    }
};

struct PlotColour {
    double r, g, b;
};

// The colour of the path of source `index` (0 = the first), on the map and in the legend.
PlotColour pathColour(std::size_t index);

struct ChannelBar {
    std::string name;
    double rmsDb;
};

struct PlotPath {
    PositionPath path;  // not drawn when not set
    std::string label;  // "requested path", or "source 2: drums.flac" in a scene
};

struct PlotContent {
    std::string title;
    double seconds = 0.0;
    const DirectionMap* map = nullptr;
    std::vector<PlotPath> paths;  // one per source
    std::string convention;       // "ACN/SN3D", ...
    std::vector<ChannelBar> bars;
};

struct LegendEntry {
    std::string text;
    PlotColour colour;
    bool drawn;  // false: the source has no requested path (the legend says so)
};

// What the legend lists: each drawn path with its colour; in a scene (more than one path) every
// source, those without a path too.
std::vector<LegendEntry> plotLegend(const PlotContent& content);

// Throws RenderError (plotUnwritable) naming the file.
void writeDirectionPlot(PendingFile& file, const PlotContent& content);

}  // namespace VelmoraRender
