// The pad's lettering stays readable at every size the editor has: drawn alone, beside the pad's
// lines drawn alone and the handle's disc at each of the four compass points on the 4 m circle,
// no pixel holds both; and the labels lie inside the 4 m circle without touching each other.
#include "ArtStyle.h"
#include "PadArt.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>

namespace velmora::art {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

constexpr double kZooms[] = {0.65, 0.75, 0.85, 1.0, 1.25, 1.5};

// A transparent image of the pad at a zoom with what draw draws in the pad's units.
Surface drawn(double zoom, const std::function<void(cairo_t*)>& draw)
{
    const int side = static_cast<int>(std::ceil(geometry::kPadSize * zoom));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, zoom, zoom);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

uint8_t alphaAt(cairo_surface_t* surface, int x, int y)
{
    const int side = cairo_image_surface_get_width(surface);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return 0;
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        y * cairo_image_surface_get_stride(surface));
    return static_cast<uint8_t>(row[x] >> 24);
}

// Pixels where both images have ink, and how many the first has at all.
struct Overlap {
    int shared = 0;
    int inked = 0;
    int firstX = -1, firstY = -1;
};
Overlap overlapOf(cairo_surface_t* a, cairo_surface_t* b)
{
    Overlap overlap;
    const int side = cairo_image_surface_get_width(a);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (alphaAt(a, x, y) == 0)
                continue;
            ++overlap.inked;
            if (alphaAt(b, x, y) != 0) {
                if (overlap.shared++ == 0) {
                    overlap.firstX = x;
                    overlap.firstY = y;
                }
            }
        }
    return overlap;
}

// The handle where it sits at front, back, left and right on the 4 m circle.
void drawHandlesAtTheCompassPoints(cairo_t* cr)
{
    using namespace geometry;
    const double c = kPadSize / 2, r = kPadHandleDiameter / 2, far = kPadRings * kPadMetre;
    for (const auto& [x, y] : {std::pair{c, c - far}, {c, c + far}, {c - far, c}, {c + far, c}}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * 3.14159265358979323846);
        cairo_fill(cr);
    }
}

TEST(PadLettering, NoLineAndNoHandleAtACompassPointTouchesALetterAtAnySize)
{
    for (const double zoom : kZooms) {
        SCOPED_TRACE(::testing::Message() << "zoom " << zoom);
        const Surface letters = drawn(zoom, [](cairo_t* cr) { drawPad(cr, PadLayers::lettering); });
        const Surface lines = drawn(zoom, [](cairo_t* cr) { drawPad(cr, PadLayers::lines); });
        const Surface handles = drawn(zoom, drawHandlesAtTheCompassPoints);
        for (const auto& [name, other] : {std::pair{"lines", lines.get()}, {"handles", handles.get()}}) {
            const Overlap overlap = overlapOf(letters.get(), other);
            EXPECT_GT(overlap.inked, 200) << "the lettering is drawn";
            EXPECT_EQ(overlap.shared, 0) << name << " share pixels with the lettering, the first at "
                                         << overlap.firstX << ", " << overlap.firstY;
        }
    }
}

TEST(PadLettering, LabelsLieInsideTheCircleApartFromEachOther)
{
    using namespace geometry;
    const auto labels = padLettering();
    ASSERT_EQ(labels.size(), 8u);
    const double c = kPadSize / 2, outer = kPadRings * kPadMetre;
    for (size_t i = 0; i < labels.size(); ++i) {
        const PadLabel& a = labels[i];
        SCOPED_TRACE(a.text);
        for (const double x : {a.inkLeft(), a.inkRight()})
            for (const double y : {a.inkTop(), a.inkBottom()})
                EXPECT_LT(std::hypot(x - c, y - c), outer - 2);
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const PadLabel& b = labels[j];
            const bool apart = a.inkRight() < b.inkLeft() || b.inkRight() < a.inkLeft() ||
                               a.inkBottom() < b.inkTop() || b.inkBottom() < a.inkTop();
            EXPECT_TRUE(apart) << b.text;
        }
    }
}

} // namespace
} // namespace velmora::art
