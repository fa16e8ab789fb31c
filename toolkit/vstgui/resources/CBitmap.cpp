// CBitmap over a cairo image surface; see CBitmap.h.
#include "CBitmap.h"

#include "ResourceFolder.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {

CBitmap::CBitmap(const CResourceDescription& desc) : description(desc)
{
    if (desc.getType() == CResourceDescription::kStringType && !desc.getName().empty())
        load(resolveResourcePath(desc.getName()));
}

CBitmap::CBitmap(CCoord w, CCoord h)
{
    // cairo's images are at most 32767 pixels a side.
    if (!(w > 0 && h > 0 && w <= 32767 && h <= 32767))
        return;
    const int pixelsWide = static_cast<int>(std::ceil(w));
    const int pixelsHigh = static_cast<int>(std::ceil(h));
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        return;
    }
    width = pixelsWide;
    height = pixelsHigh;
}

CBitmap::~CBitmap()
{
    if (surface)
        cairo_surface_destroy(surface);
}

CBitmap* CBitmap::loadFromFile(const std::string& path)
{
    auto* bitmap = new CBitmap();
    bitmap->description = CResourceDescription(path);
    bitmap->load(path);
    return bitmap;
}

void CBitmap::load(const std::string& path)
{
    // cairo answers an error surface (never null) for a missing file or one that is no PNG.
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(loaded) <= 0 ||
        cairo_image_surface_get_height(loaded) <= 0) {
        cairo_surface_destroy(loaded);
        return;
    }
    surface = loaded;
    width = cairo_image_surface_get_width(loaded);
    height = cairo_image_surface_get_height(loaded);
}

} // namespace VSTGUI
