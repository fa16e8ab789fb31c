// FrameImage: the picture of a frame in window pixels, an ARGB image that the frame draws into,
// with the list of areas invalidated since it last drew. The windowless platform frame is this
// image; the X11 one draws into it and copies the areas drawn onto its window, so both show
// exactly the same pixels. Owned by its platform frame; UI thread only.
#pragma once

#include "../base/CColor.h"
#include "IPlatformFrame.h"

#include <string>
#include <vector>

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class FrameImage {
public:
    FrameImage(IPlatformFrameCallback* frame, const CRect& size);
    ~FrameImage();
    FrameImage(const FrameImage&) = delete;
    FrameImage& operator=(const FrameImage&) = delete;

    // A new image of size's extent (at least 1 pixel a side, at most what cairo allows) that waits
    // to be drawn whole; false when the size stays as it was.
    bool resize(const CRect& size);
    // Schedules pixelRect (clipped to the image); false when nothing of it is inside.
    bool invalidRect(const CRect& pixelRect);
    // Draws what was invalidated and answers those areas. Drawing may invalidate again (a view
    // marking itself dirty); that waits for the next render.
    std::vector<CRect> render();
    void renderAll();
    const std::vector<CRect>& getInvalidRects() const { return invalidRects; }
    void clearInvalidRects() { invalidRects.clear(); }

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    CRect getBounds() const { return CRect(0, 0, width, height); }
    cairo_surface_t* getSurface() const { return surface; }
    CColor getPixel(int32_t x, int32_t y) const;
    bool writePNG(const std::string& path) const;

private:
    void drawArea(const CRect& pixelRect);

    IPlatformFrameCallback* frame;
    cairo_surface_t* surface{nullptr};
    int32_t width{0};
    int32_t height{0};
    std::vector<CRect> invalidRects;
};

} // namespace VSTGUI
