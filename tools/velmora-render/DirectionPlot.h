// DirectionPlot: the PNG picture of a render, drawn with cairo on an image surface (no display
// needed). Top: the direction map, time across and azimuth up, energy in dB below the loudest
// point, with the requested path of every source drawn over it. Bottom: one bar per written
// channel with its RMS level. Drawn once after the render, on the renderer's thread.
#pragma once

#include "DirectionMap.h"
#include "PositionPath.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// The picture's geometry, fixed so that every plot of every render compares at a glance.
struct PlotGeometry {
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 800;
    static constexpr int kMapLeft = 90;
    static constexpr int kMapTop = 50;
    static constexpr int kMapWidth = 1000;
    static constexpr int kMapHeight = 440;
    static constexpr int kBarsTop = 590;
    static constexpr int kBarsHeight = 150;
    static constexpr double kMapRangeDb = 40.0;
    static constexpr double kBarsFloorDb = -60.0;

    // The vertical pixel centre of an azimuth in degrees (180 at the top, -180 at the bottom).
    static double yOfAzimuth(double degrees) { return kMapTop + (179.5 - degrees) / 360.0 * kMapHeight; }
    // The horizontal pixel of a time.
    static double xOfTime(double seconds, double totalSeconds)
    {
        return kMapLeft + (totalSeconds > 0.0 ? seconds / totalSeconds : 0.0) * kMapWidth;
    }
};

struct ChannelBar {
    std::string name;
    double rmsDb;
};

struct PlotContent {
    std::string title;
    double seconds = 0.0;
    const DirectionMap* map = nullptr;
    std::vector<PositionPath> paths;  // paths that are not set are not drawn
    std::string convention;           // "ACN/SN3D", ...
    std::vector<ChannelBar> bars;
};

// Throws RenderError (plotUnwritable) naming `shownName`.
void writeDirectionPlot(const std::string& path, const std::string& shownName, const PlotContent& content);

}  // namespace VelmoraRender
