// The tooltip window; see X11TooltipWindow.h.
#include "X11TooltipWindow.h"

#include "../../drawing/CDrawContext.h"
#include "../../drawing/COffscreenContext.h"
#include "../../resources/CFontDesc.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// Lengths here are pixels at zoom 1; padding, line height and maximum width are scaled, the two
// pointer distances are not.
constexpr CCoord kPaddingX = 6;
constexpr CCoord kPaddingY = 3;
constexpr CCoord kLineHeight = 16;
// Below the pointer by more than a pointer's height, so the box never covers it.
constexpr CCoord kBelowPointer = 22;
constexpr CCoord kAbovePointer = 6;
// Caps the text, not the box: at zoom 1 the widest box is 600 + 2 * 6 = 612 pixels.
constexpr CCoord kMaxWidth = 600;

// The tooltip's font at a zoom: the toolkit's default font, scaled.
SharedPointer<CFontDesc> fontAt(double zoom)
{
    return makeOwned<CFontDesc>(kNormalFont->getName(), kNormalFont->getSize() * zoom, kNormalFont->getStyle());
}

// Whole pixels, halves rounded away from zero: 3 at zoom 1.5 is 4.5, so 5. Sizing and drawing both
// round each length here, which keeps them in agreement.
CCoord scaled(CCoord length, double zoom) { return std::round(length * zoom); }

// Packs 0xRRGGBB and drops alpha: red 255, green 128, blue 0 gives 0xFF8000.
uint32_t pixelOf(const CColor& c) { return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue; }

// Keeps empty lines and never returns an empty list: "a\n\nb" gives "a", "", "b", and a final
// newline adds an empty last line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}
} // namespace

// Measures on a 1 by 1 context, since only the font matters. Without a context the width is the
// padding alone.
CPoint X11TooltipWindow::boxSize(const std::vector<std::string>& lines, double zoom)
{
    auto measure = SharedPointer<COffscreenContext>::adopt(COffscreenContext::create(1, 1));
    CCoord widest = 0;
    if (measure) {
        const auto font = fontAt(zoom);
        measure->setFont(font);
        for (const auto& line : lines)
            widest = std::max(widest, measure->getStringWidth(line));
    }
    // Two lines, the widest 80.3 pixels, at zoom 1.5: 81 + 2 * 9 = 99 wide and 2 * 24 + 2 * 5 = 58
    // high.
    return {std::ceil(std::min(widest, scaled(kMaxWidth, zoom))) + 2 * scaled(kPaddingX, zoom),
            static_cast<CCoord>(lines.size()) * scaled(kLineHeight, zoom) + 2 * scaled(kPaddingY, zoom)};
}

// Pointer (1900, 1070), box 100 by 22, screen 1920 by 1080: the bottom would be 1114, so y becomes
// 1070 - 6 - 22 = 1042, and x moves left to 1820.
CRect X11TooltipWindow::placement(const CPoint& pointer, const CPoint& size, const CPoint& screen)
{
    CCoord x = std::round(pointer.x);
    CCoord y = std::round(pointer.y) + kBelowPointer;
    if (y + size.y > screen.y)
        y = std::round(pointer.y) - kAbovePointer - size.y;
    // The outer max wins, so a box wider than the screen starts at its left edge.
    x = std::max(0.0, std::min(x, screen.x - size.x));
    y = std::max(0.0, y);
    return {x, y, x + size.x, y + size.y};
}

std::unique_ptr<X11TooltipWindow> X11TooltipWindow::show(std::shared_ptr<X11Connection> connection,
                                                         const xcb_screen_t* screen, const CPoint& rootPointer,
                                                         const std::string& text, const TooltipStyle& style)
{
    if (!connection || !screen || text.empty())
        return nullptr;
    TooltipStyle drawn = style;
    // Written as a negated range so that NaN fails it too and falls back to 1.
    if (!(drawn.zoom > 0 && drawn.zoom < 16))
        drawn.zoom = 1.0;
    std::unique_ptr<X11TooltipWindow> tooltip(new X11TooltipWindow(std::move(connection), splitLines(text), drawn));
    const CRect rect = placement(rootPointer, boxSize(tooltip->lines, drawn.zoom),
                                 CPoint(screen->width_in_pixels, screen->height_in_pixels));
    // On failure the destructor releases whatever create had made by then.
    if (!tooltip->create(screen, rect))
        return nullptr;
    return tooltip;
}

X11TooltipWindow::X11TooltipWindow(std::shared_ptr<X11Connection> xcbConnection, std::vector<std::string> text,
                                   const TooltipStyle& tooltipStyle)
    : connection(std::move(xcbConnection)), lines(std::move(text)), style(tooltipStyle)
{
}

bool X11TooltipWindow::create(const xcb_screen_t* screen, const CRect& rect)
{
    xcb_connection_t* xcb = connection->get();
    xcb_visualtype_t* visual = connection->rootVisualOf(screen);
    // Nothing has been made yet, so the destructor finds no window or surface to release.
    if (!visual)
        return false;
    screenRect = rect;
    const auto width = static_cast<uint16_t>(rect.getWidth());
    const auto height = static_cast<uint16_t>(rect.getHeight());
    window = xcb_generate_id(xcb);
    // Only exposures: the pointer's presses and motion go to the windows below.
    const uint32_t values[] = {pixelOf(style.background), 0, 1u, XCB_EVENT_MASK_EXPOSURE, screen->default_colormap};
    // The values must follow the order of the mask's bits, lowest first, as the X protocol reads
    // them.
    xcb_create_window(xcb, screen->root_depth, window, screen->root, static_cast<int16_t>(rect.left),
                      static_cast<int16_t>(rect.top), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                          XCB_CW_COLORMAP,
                      values);
    surface = cairo_xcb_surface_create(xcb, window, visual, width, height);
    connection->adoptCairoDevice(cairo_surface_get_device(surface));
    // Registered before mapping, so that the exposure that mapping brings finds its target; that
    // event, not this method, starts the drawing.
    connection->addTarget(window, this);
    xcb_map_window(xcb, window);
    connection->flush();
    // cairo returns an error surface rather than null, so the status tells; the destructor frees
    // that one as well.
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// Events are cut off first, then the surface goes while its window still exists, and the window
// last.
X11TooltipWindow::~X11TooltipWindow()
{
    if (window)
        connection->removeTarget(window);
    if (surface) {
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    if (window)
        xcb_destroy_window(connection->get(), window);
    connection->flush();
}

void X11TooltipWindow::handleEvent(const xcb_generic_event_t& event)
{
    // The mask removes the bit that marks events sent by another client. count is the number of
    // exposures still to follow, so a run of 2, 1, 0 draws once, at the end.
    if ((event.response_type & 0x7F) == XCB_EXPOSE && reinterpret_cast<const xcb_expose_event_t&>(event).count == 0)
        draw();
}

void X11TooltipWindow::draw()
{
    // Drawn into an image and copied, as the frames' windows are: the text leaves no glyphs
    // cached on the server.
    const CRect box(0, 0, screenRect.getWidth(), screenRect.getHeight());
    auto image = SharedPointer<COffscreenContext>::adopt(
        COffscreenContext::create(static_cast<int32_t>(box.right), static_cast<int32_t>(box.bottom)));
    // The window then keeps the background pixel the server filled it with.
    if (!image)
        return;
    CColor background = style.background;
    background.alpha = 255;
    image->setFillColor(background);
    image->drawRect(box, kDrawFilled);
    image->setFrameColor(style.frame);
    image->setLineWidth(1);
    image->drawRect(box, kDrawStroked);
    const auto font = fontAt(style.zoom);
    image->setFont(font);
    image->setFontColor(style.text);
    const CCoord paddingX = scaled(kPaddingX, style.zoom), paddingY = scaled(kPaddingY, style.zoom);
    const CCoord lineHeight = scaled(kLineHeight, style.zoom);
    // At zoom 1 the first line spans y 3 to 19 and the second 19 to 35, matching the height from
    // boxSize.
    CRect line(paddingX, paddingY, box.right - paddingX, paddingY + lineHeight);
    for (const auto& text : lines) {
        image->drawString(text, line, kLeftText);
        line.offset(0, lineHeight);
    }
    cairo_surface_flush(image->getImageSurface());
    cairo_t* cr = cairo_create(surface);
    // Replaces the window's pixels instead of blending with what they held.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image->getImageSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // cairo's pending drawing must reach the xcb buffer before the connection's flush sends that
    // buffer to the server.
    cairo_surface_flush(surface);
    connection->flush();
}

} // namespace VSTGUI
