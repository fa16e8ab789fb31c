// Image-surface drawing context; see COffscreenContext.h.
#include "COffscreenContext.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace VSTGUI {

// Draws into a cairo image surface and reads the result back, as single pixels or as a PNG file.
// create() makes the surface and passes it to the constructor, which takes a reference for the
// image member; the destructor drops that one. Both ways of reading flush the surface first, so
// that pending drawing has reached the pixel memory.
COffscreenContext* COffscreenContext::create(int32_t width, int32_t height)
{
    // 32767 is the longest side cairo's image surfaces allow; beyond it cairo would hand back a
    // surface in an error state.
    width = std::clamp(width, 1, 32767);
    height = std::clamp(height, 1, 32767);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* context = new COffscreenContext(image, width, height);
    cairo_surface_destroy(image); // the context and the base hold their own references
    return context;
}

COffscreenContext::COffscreenContext(cairo_surface_t* surface, int32_t w, int32_t h)
    : CDrawContext(surface, CRect(0, 0, w, h)), image(cairo_surface_reference(surface)), width(w), height(h)
{
}

COffscreenContext::~COffscreenContext() { cairo_surface_destroy(image); }

CColor COffscreenContext::getPixel(int32_t x, int32_t y) const { return readImagePixel(image, x, y); }

bool COffscreenContext::writePNG(const std::string& path) const
{
    cairo_surface_flush(image);
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

CColor readImagePixel(cairo_surface_t* image, int32_t x, int32_t y)
{
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE)
        return {0, 0, 0, 0};
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const cairo_format_t format = cairo_image_surface_get_format(image);
    if (x < 0 || y < 0 || x >= width || y >= height || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return {0, 0, 0, 0};
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t argb;
    // A pixel is one 32-bit word in native byte order, so the shifts below find the channels on
    // either endianness.
    std::memcpy(&argb, row + 4 * x, sizeof argb);
    // RGB24 leaves the top byte undefined, so such a pixel counts as opaque.
    const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : (argb >> 24) & 0xff;
    if (a == 0)
        return {0, 0, 0, 0};
    // Divides by alpha, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The limit of 255 catches a channel larger than its alpha, which would wrap in the cast.
    auto unpremultiply = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {unpremultiply((argb >> 16) & 0xff), unpremultiply((argb >> 8) & 0xff), unpremultiply(argb & 0xff),
            static_cast<uint8_t>(a)};
}

} // namespace VSTGUI
