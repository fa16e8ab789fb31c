// The tooltip window; see X11TooltipWindow.h.
#include "X11TooltipWindow.h"

#include "../../drawing/CDrawContext.h"
#include "../../drawing/COffscreenContext.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// Turns a text into an on-screen box: show splits it into lines, sizes and places the box and
// creates the window, but painting waits until the server reports an exposure, which reaches draw
// through handleEvent. The lines and the screen rectangle are kept because every repaint needs
// them. boxSize and draw share the paddings and the line height, so the measured box and the drawn
// text stay in step. When creation fails part way, the destructor undoes what was made.
constexpr CColor kBackground{43, 48, 56, 255};
constexpr CColor kBorder{108, 118, 132, 255};
constexpr CColor kText{232, 236, 241, 255};
// kBackground as a pixel value (43, 48, 56 are 0x2b, 0x30, 0x38). The server fills exposed areas
// with it before draw runs, so the two must change together.
constexpr uint32_t kBackgroundPixel = 0x2b3038;
constexpr CCoord kPaddingX = 6;
constexpr CCoord kPaddingY = 3;
constexpr CCoord kLineHeight = 16;
// Below the pointer by more than a pointer's height, so the box never covers it.
constexpr CCoord kBelowPointer = 22;
constexpr CCoord kAbovePointer = 6;
constexpr CCoord kMaxWidth = 600;

// Empty pieces count as lines: "a\n" gives "a" and "", which adds a blank row to the box.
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

// The width limit applies to the text before padding, so a box is at most 612 wide; without a
// context to measure with, the width is the padding alone. Two lines, the wider 100.3, give 101 +
// 12 = 113 by 2 * 16 + 6 = 38.
CPoint X11TooltipWindow::boxSize(const std::vector<std::string>& lines)
{
    auto measure = SharedPointer<COffscreenContext>::adopt(COffscreenContext::create(1, 1));
    CCoord widest = 0;
    if (measure) {
        measure->setFont(kNormalFont);
        for (const auto& line : lines)
            widest = std::max(widest, measure->getStringWidth(line));
    }
    return {std::ceil(std::min(widest, kMaxWidth)) + 2 * kPaddingX,
            static_cast<CCoord>(lines.size()) * kLineHeight + 2 * kPaddingY};
}

CRect X11TooltipWindow::placement(const CPoint& pointer, const CPoint& size, const CPoint& screen)
{
    CCoord x = std::round(pointer.x);
    CCoord y = std::round(pointer.y) + kBelowPointer;
    // With the pointer at y 1070 on a screen 1080 high, a box 38 high would end at 1130, so it
    // goes to 1070 - 6 - 38 = 1026 instead.
    if (y + size.y > screen.y)
        y = std::round(pointer.y) - kAbovePointer - size.y;
    // The limit at 0 comes last, so a box wider than the screen starts at the left edge and loses
    // its right end.
    x = std::max(0.0, std::min(x, screen.x - size.x));
    y = std::max(0.0, y);
    return {x, y, x + size.x, y + size.y};
}

std::unique_ptr<X11TooltipWindow> X11TooltipWindow::show(std::shared_ptr<X11Connection> connection,
                                                         const xcb_screen_t* screen, const CPoint& rootPointer,
                                                         const std::string& text)
{
    if (!connection || !screen || text.empty())
        return nullptr;
    std::unique_ptr<X11TooltipWindow> tooltip(new X11TooltipWindow(std::move(connection), splitLines(text)));
    const CRect rect = placement(rootPointer, boxSize(tooltip->lines),
                                 CPoint(screen->width_in_pixels, screen->height_in_pixels));
    if (!tooltip->create(screen, rect))
        return nullptr;
    return tooltip;
}

X11TooltipWindow::X11TooltipWindow(std::shared_ptr<X11Connection> xcbConnection, std::vector<std::string> text)
    : connection(std::move(xcbConnection)), lines(std::move(text))
{
}

bool X11TooltipWindow::create(const xcb_screen_t* screen, const CRect& rect)
{
    xcb_connection_t* xcb = connection->get();
    xcb_visualtype_t* visual = connection->rootVisualOf(screen);
    if (!visual)
        return false;
    screenRect = rect;
    const auto width = static_cast<uint16_t>(rect.getWidth());
    const auto height = static_cast<uint16_t>(rect.getHeight());
    window = xcb_generate_id(xcb);
    // Only exposures: the pointer's presses and motion go to the windows below.
    const uint32_t values[] = {kBackgroundPixel, 0, 1u, XCB_EVENT_MASK_EXPOSURE, screen->default_colormap};
    // The server reads the values in ascending order of their mask bits, so the array must keep
    // the order in which the flags are listed here.
    xcb_create_window(xcb, screen->root_depth, window, screen->root, static_cast<int16_t>(rect.left),
                      static_cast<int16_t>(rect.top), width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                          XCB_CW_COLORMAP,
                      values);
    surface = cairo_xcb_surface_create(xcb, window, visual, width, height);
    connection->adoptCairoDevice(cairo_surface_get_device(surface));
    // Registered before the window is mapped, so that the first exposure finds its target.
    connection->addTarget(window, this);
    xcb_map_window(xcb, window);
    connection->flush();
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

X11TooltipWindow::~X11TooltipWindow()
{
    // Events are cut off first, then the cairo surface is finished while the window it draws on
    // still exists, and the window goes last.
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
    // The mask drops the bit that marks events sent by another client. A count above 0 announces
    // more exposures to come, and since draw repaints the whole box, only the last one needs it.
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
    if (!image)
        return;
    image->setFillColor(kBackground);
    image->drawRect(box, kDrawFilled);
    image->setFrameColor(kBorder);
    image->setLineWidth(1);
    image->drawRect(box, kDrawStroked);
    image->setFont(kNormalFont);
    image->setFontColor(kText);
    CRect line(kPaddingX, kPaddingY, box.right - kPaddingX, kPaddingY + kLineHeight);
    for (const auto& text : lines) {
        image->drawString(text, line, kLeftText);
        line.offset(0, kLineHeight);
    }
    // Pending drawing must reach the image before its surface is used as a source.
    cairo_surface_flush(image->getImageSurface());
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image->getImageSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    connection->flush();
}

} // namespace VSTGUI
