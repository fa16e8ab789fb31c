// COffscreenContext: a CDrawContext that draws into an image surface of its own, whose pixels can
// be read back and written as a PNG file (the tests and the viewer look at drawings this way).
// Reference counted; owns its surface. UI thread.
#pragma once

#include "CDrawContext.h"

#include <string>

namespace VSTGUI {

class COffscreenContext : public CDrawContext {
public:
    // A transparent image of width x height pixels (each at least 1).
    static COffscreenContext* create(int32_t width, int32_t height);
    ~COffscreenContext() override;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    // The colour of one pixel, not premultiplied; transparent black outside the image.
    CColor getPixel(int32_t x, int32_t y) const;
    bool writePNG(const std::string& path) const;
    cairo_surface_t* getImageSurface() const { return image; }

private:
    COffscreenContext(cairo_surface_t* image, int32_t width, int32_t height);

    cairo_surface_t* image;
    int32_t width;
    int32_t height;
};

// Reads one pixel of an ARGB32 image surface, undoing cairo's premultiplication.
CColor readImagePixel(cairo_surface_t* image, int32_t x, int32_t y);

} // namespace VSTGUI
