// CBitmap: a pixel image (cairo image surface) loaded from a PNG file among the bundle's
// resources, or made empty of a given size to draw into. A file that is missing or is no PNG gives
// a bitmap of size 0, which draws nothing.
// Beside name.png a name#2x.png of exactly twice the width and height is the same image at double
// resolution: the bitmap keeps the size of name.png, and drawing under a zoom above 1 takes its
// pixels from the larger one (see CDrawContext::drawBitmap). The larger file is found when the
// bitmap is made but decoded only when it is first asked for, so an editor at a zoom of 1 or less
// never spends time or memory on it. A larger file of any other size is left alone. Reference
// counted; owns its surfaces. UI thread.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/Geometry.h"
#include "CResourceDescription.h"

#include <string>

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class CBitmap : public CBaseObject {
public:
    // Loads the PNG named by desc (a relative name is looked up in the resource folder).
    explicit CBitmap(const CResourceDescription& desc);
    // A transparent image of the given size, in pixels.
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    static CBitmap* loadFromFile(const std::string& path);

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    CPoint getSize() const { return {width, height}; }
    bool isLoaded() const { return surface != nullptr; }
    const CResourceDescription& getResourceDescription() const { return description; }
    // The image's surface (null when empty); owned by the bitmap.
    cairo_surface_t* getSurface() const { return surface; }
    // The double-resolution surface from name#2x.png, or null; owned by the bitmap. The first call
    // decodes the file.
    cairo_surface_t* getDoubleResolutionSurface() const;
    // The surface to draw from at a device scale (device pixels per unit of the bitmap's size):
    // the double-resolution one above 1 when there is one.
    cairo_surface_t* getSurfaceForScale(double scale) const;

    // The file name of the double-resolution image of a file name: "knob.png" gives
    // "knob#2x.png", a name without extension gets "#2x" appended.
    static std::string doubleResolutionName(const std::string& name);

private:
    CBitmap() = default;
    // Loads path and keeps doubleResolutionPath for the double-resolution image.
    void load(const std::string& path, const std::string& doubleResolutionPath);

    CResourceDescription description;
    cairo_surface_t* surface{nullptr};
    // Where name#2x.png lies (empty when there is none to try), and its surface once decoded.
    std::string doubleResolutionPath;
    mutable cairo_surface_t* surface2x{nullptr};
    mutable bool doubleResolutionDecoded{false};
    CCoord width{0};
    CCoord height{0};
};

} // namespace VSTGUI
