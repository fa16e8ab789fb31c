// The windowless platform frame; see OffscreenPlatformFrame.h.
#include "OffscreenPlatformFrame.h"

#include "../drawing/COffscreenContext.h"
#include "../views/CFrame.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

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

OffscreenPlatformFrame::OffscreenPlatformFrame(IPlatformFrameCallback* callback, const CRect& size) : frame(callback)
{
    setSize(size);
}

OffscreenPlatformFrame::~OffscreenPlatformFrame()
{
    if (surface)
        cairo_surface_destroy(surface);
}

OffscreenPlatformFrame* OffscreenPlatformFrame::of(const CFrame* frame)
{
    return frame ? dynamic_cast<OffscreenPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}

bool OffscreenPlatformFrame::getSize(CRect& size) const
{
    size = CRect(0, 0, width, height);
    return true;
}

bool OffscreenPlatformFrame::setSize(const CRect& size)
{
    const int32_t newWidth = imageExtent(size.getWidth());
    const int32_t newHeight = imageExtent(size.getHeight());
    if (surface && newWidth == width && newHeight == height)
        return true;
    if (surface)
        cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, newWidth, newHeight);
    width = newWidth;
    height = newHeight;
    invalidRects.clear();
    invalidRect(CRect(0, 0, width, height));
    return true;
}

bool OffscreenPlatformFrame::invalidRect(const CRect& pixelRect)
{
    CRect area(pixelRect);
    area.bound(CRect(0, 0, width, height));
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

void OffscreenPlatformFrame::render()
{
    // Drawing may invalidate again (a view marking itself dirty); that waits for the next render.
    const std::vector<CRect> areas = std::exchange(invalidRects, {});
    for (const auto& area : areas)
        drawArea(area);
}

void OffscreenPlatformFrame::renderAll()
{
    invalidRects.clear();
    drawArea(CRect(0, 0, width, height));
}

void OffscreenPlatformFrame::drawArea(const CRect& pixelRect)
{
    SharedPointer<CDrawContext> context = SharedPointer<CDrawContext>::adopt(new CDrawContext(surface, CRect(0, 0, width, height)));
    context->setClipRect(pixelRect);
    context->clearRect(pixelRect);
    frame->platformDrawRect(context, pixelRect);
    cairo_surface_flush(surface);
}

bool OffscreenPlatformFrame::getCurrentMousePosition(CPoint& where) const
{
    where = mousePosition;
    return true;
}

bool OffscreenPlatformFrame::getCurrentMouseButtons(CButtonState& buttons) const
{
    buttons = mouseButtons;
    return true;
}

CMouseEventResult OffscreenPlatformFrame::mouseDown(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    mouseButtons = buttons;
    CPoint point(where);
    return frame->platformOnMouseDown(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseMoved(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    mouseButtons = buttons;
    CPoint point(where);
    return frame->platformOnMouseMoved(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseUp(const CPoint& where, const CButtonState& buttons)
{
    mousePosition = where;
    mouseButtons = 0;
    CPoint point(where);
    return frame->platformOnMouseUp(point, buttons);
}

CMouseEventResult OffscreenPlatformFrame::mouseExited()
{
    CPoint point(mousePosition);
    return frame->platformOnMouseExited(point, mouseButtons);
}

bool OffscreenPlatformFrame::mouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                        const CButtonState& buttons)
{
    mousePosition = where;
    return frame->platformOnMouseWheel(where, axis, distance, buttons);
}

int32_t OffscreenPlatformFrame::keyDown(const VstKeyCode& key)
{
    VstKeyCode code(key);
    return frame->platformOnKeyDown(code);
}

int32_t OffscreenPlatformFrame::keyUp(const VstKeyCode& key)
{
    VstKeyCode code(key);
    return frame->platformOnKeyUp(code);
}

int32_t OffscreenPlatformFrame::typeKey(const VstKeyCode& key)
{
    const int32_t result = keyDown(key);
    keyUp(key);
    return result;
}

void OffscreenPlatformFrame::activate(bool state) { frame->platformOnActivate(state); }

CColor OffscreenPlatformFrame::getPixel(int32_t x, int32_t y) const { return readImagePixel(surface, x, y); }

bool OffscreenPlatformFrame::writePNG(const std::string& path) const
{
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI
