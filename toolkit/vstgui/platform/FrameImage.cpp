// The picture of a frame; see FrameImage.h.
#include "FrameImage.h"

#include "../base/CBaseObject.h"
#include "../drawing/CDrawContext.h"
#include "../drawing/COffscreenContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace VSTGUI {

namespace {
// Beyond this many separate areas one enclosing area is cheaper to draw than the list.
constexpr size_t kMaxInvalidRects = 16;

// Pixels for an image side: at least 1 and at most what cairo's images allow.
int32_t imageExtent(CCoord length)
{
    if (!(length > 1))
        return 1;
    return static_cast<int32_t>(std::min(32767.0, std::ceil(length)));
}
} // namespace

FrameImage::FrameImage(IPlatformFrameCallback* callback, const CRect& size) : frame(callback) { resize(size); }

FrameImage::~FrameImage()
{
    if (surface)
        cairo_surface_destroy(surface);
}

bool FrameImage::resize(const CRect& size)
{
    const int32_t newWidth = imageExtent(size.getWidth());
    const int32_t newHeight = imageExtent(size.getHeight());
    if (surface && newWidth == width && newHeight == height)
        return false;
    if (surface)
        cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    invalidRects.assign(1, getBounds());
    return true;
}

bool FrameImage::invalidRect(const CRect& pixelRect)
{
    CRect area(pixelRect);
    area.bound(getBounds());
    if (area.isEmpty())
        return false;
    // Merge with any overlapping area so the list stays short and nothing is drawn twice.
    for (auto it = invalidRects.begin(); it != invalidRects.end();) {
        if (it->rectOverlap(area)) {
            area.unite(*it);
            it = invalidRects.erase(it);
        } else {
            ++it;
        }
    }
    invalidRects.push_back(area);
    if (invalidRects.size() > kMaxInvalidRects) {
        CRect all;
        for (const auto& r : invalidRects)
            all.unite(r);
        invalidRects.assign(1, all);
    }
    return true;
}

std::vector<CRect> FrameImage::render()
{
    std::vector<CRect> areas = std::exchange(invalidRects, {});
    for (const auto& area : areas)
        drawArea(area);
    return areas;
}

void FrameImage::renderAll()
{
    invalidRects.clear();
    drawArea(getBounds());
}

void FrameImage::drawArea(const CRect& pixelRect)
{
    auto context = SharedPointer<CDrawContext>::adopt(new CDrawContext(surface, getBounds()));
    context->setClipRect(pixelRect);
    context->clearRect(pixelRect);
    frame->platformDrawRect(context, pixelRect);
    cairo_surface_flush(surface);
}

CColor FrameImage::getPixel(int32_t x, int32_t y) const { return readImagePixel(surface, x, y); }

bool FrameImage::writePNG(const std::string& path) const
{
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI
