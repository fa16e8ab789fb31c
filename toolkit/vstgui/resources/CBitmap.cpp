// CBitmap over a cairo image surface; see CBitmap.h.
#include "CBitmap.h"

#include "ResourceFolder.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {

CBitmap::CBitmap(const CResourceDescription& desc) : description(desc)
{
    if (desc.getType() == CResourceDescription::kStringType && !desc.getName().empty())
        load(resolveResourcePath(desc.getName()), resolveResourcePath(doubleResolutionName(desc.getName())));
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
    if (surface2x)
        cairo_surface_destroy(surface2x);
}

std::string CBitmap::doubleResolutionName(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot that starts the file name (".png") or sits in a folder name is no extension.
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= fileStart)
        return name + "#2x";
    return name.substr(0, dot) + "#2x" + name.substr(dot);
}

CBitmap* CBitmap::loadFromFile(const std::string& path)
{
    auto* bitmap = new CBitmap();
    bitmap->description = CResourceDescription(path);
    // The larger file must lie beside the file itself: a link named so that leads elsewhere is
    // not followed.
    const std::string larger = doubleResolutionName(path);
    const auto slash = larger.find_last_of('/');
    bitmap->load(path, resolveInFolder(folderOfPath(path), slash == std::string::npos ? larger : larger.substr(slash + 1)));
    return bitmap;
}

namespace {
// The PNG file at path, or null for a missing file, one that is no PNG or an empty image.
cairo_surface_t* loadPNG(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // cairo answers an error surface (never null) for a missing file or one that is no PNG.
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(loaded) <= 0 ||
        cairo_image_surface_get_height(loaded) <= 0) {
        cairo_surface_destroy(loaded);
        return nullptr;
    }
    return loaded;
}
} // namespace

void CBitmap::load(const std::string& path, const std::string& largerPath)
{
    surface = loadPNG(path);
    if (!surface)
        return;
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    doubleResolutionPath = largerPath;
}

cairo_surface_t* CBitmap::getDoubleResolutionSurface() const
{
    if (doubleResolutionDecoded)
        return surface2x;
    doubleResolutionDecoded = true;
    if (!surface)
        return nullptr;
    cairo_surface_t* larger = loadPNG(doubleResolutionPath);
    if (larger && cairo_image_surface_get_width(larger) == 2 * cairo_image_surface_get_width(surface) &&
        cairo_image_surface_get_height(larger) == 2 * cairo_image_surface_get_height(surface)) {
        surface2x = larger;
        return surface2x;
    }
    if (larger)
        cairo_surface_destroy(larger);
    return nullptr;
}

cairo_surface_t* CBitmap::getSurfaceForScale(double scale) const
{
    if (scale > 1.0) {
        if (cairo_surface_t* larger = getDoubleResolutionSurface())
            return larger;
    }
    return surface;
}

} // namespace VSTGUI
