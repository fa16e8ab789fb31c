// CBitmap: a pixel image (cairo image surface) loaded from a PNG file among the bundle's
// resources, or made empty of a given size to draw into. A file that is missing or is no PNG gives
// a bitmap of size 0, which draws nothing. Reference counted; owns its surface. UI thread.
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

private:
    CBitmap() = default;
    void load(const std::string& path);

    CResourceDescription description;
    cairo_surface_t* surface{nullptr};
    CCoord width{0};
    CCoord height{0};
};

} // namespace VSTGUI
