// Rendering and writing the art's images; see ArtImage.h.
#include "ArtImage.h"

#include "ButtonArt.h"
#include "KnobArt.h"
#include "PadArt.h"

#include <cairo.h>

#include <cmath>

namespace velmora::art {

std::vector<ArtImage> editorArt()
{
    return {knobStrip("knob-bipolar", KnobKind::bipolar),
            knobStrip("knob-bipolar-mirrored", KnobKind::bipolar, {true, false}),
            knobStrip("knob-unipolar-secondary", KnobKind::unipolar, {false, true}),
            padBackground(),
            bypassIcon(false),
            bypassIcon(true)};
}

namespace {
bool writeAtScale(const ArtImage& image, int scale, const std::string& path, std::string& error)
{
    // The size in units times the scale, rounded to whole pixels: the 18-unit bypass icon becomes
    // 36 pixels wide at scale 2.
    const int width = static_cast<int>(std::lround(image.width * scale));
    const int height = static_cast<int>(std::lround(image.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // With this scale the drawing function works in units at either resolution.
    cairo_scale(cr, scale, scale);
    image.draw(cr);
    // A cairo error sticks to its context and turns later calls into no-ops, so one check after
    // drawing also covers a surface that could not be created. It must be read before the context
    // is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t saved =
        drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png(surface, path.c_str()) : drawn;
    cairo_surface_destroy(surface);
    if (saved != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(saved);
        return false;
    }
    return true;
}
} // namespace

bool writeArtImage(const ArtImage& image, const std::string& folder, std::vector<std::string>& written,
                   std::string& error)
{
    // The 1x file comes first; if the 2x file then fails, the first stays on disk and in written.
    const std::pair<int, std::string> files[] = {{1, image.stem + ".png"}, {2, image.stem + "#2x.png"}};
    for (const auto& [scale, name] : files) {
        if (!writeAtScale(image, scale, folder + "/" + name, error))
            return false;
        // Names are appended, so one list can collect the files of several images.
        written.push_back(name);
    }
    return true;
}

} // namespace velmora::art
