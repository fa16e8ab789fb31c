// CGradient: colour stops (offset 0..1, colour) of a linear gradient that CDrawContext fills
// paths with. Reference counted; UI thread.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/CColor.h"

#include <map>

namespace VSTGUI {

class CGradient : public CBaseObject {
public:
    using ColorStopMap = std::multimap<double, CColor>;

    CGradient() = default;
    explicit CGradient(const ColorStopMap& stops) : colorStops(stops) {}

    static CGradient* create(const ColorStopMap& stops) { return new CGradient(stops); }
    static CGradient* create(double start1, double start2, const CColor& color1, const CColor& color2)
    {
        auto* gradient = new CGradient();
        gradient->addColorStop(start1, color1);
        gradient->addColorStop(start2, color2);
        return gradient;
    }

    // Offsets outside 0..1 are clamped.
    void addColorStop(double start, const CColor& color)
    {
        colorStops.emplace(start < 0 ? 0 : (start > 1 ? 1 : start), color);
    }
    const ColorStopMap& getColorStops() const { return colorStops; }

private:
    ColorStopMap colorStops;
};

} // namespace VSTGUI
