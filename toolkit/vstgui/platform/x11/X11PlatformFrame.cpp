// The X11 window of a frame; see X11PlatformFrame.h.
#include "X11PlatformFrame.h"

#include "../../views/CFrame.h"
#include "X11Keyboard.h"
#include "XcbReply.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VSTGUI {

namespace {
// Both limits are inclusive and the distance counts per axis: after a press at 10,10 one at 14,6
// can still make a double click, one at 15,10 cannot.
constexpr uint32_t kDoubleClickMs = 400;
constexpr CCoord kDoubleClickDistance = 4;

// The server sends only what is selected here, so a new branch in handleEvent may need its mask
// bit too. STRUCTURE_NOTIFY is what brings the destroy event that sets windowGone.
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                XCB_EVENT_MASK_FOCUS_CHANGE;

// Rounds up so that a partly covered pixel still gets room: 100.2 becomes 101. X refuses windows
// of size 0, hence at least 1, and the upper limit keeps the value inside the protocol's 16 bits.
uint16_t pixelExtent(CCoord length) { return static_cast<uint16_t>(std::clamp(std::ceil(length), 1.0, 32767.0)); }

// The mouse buttons held in an event's state field.
int32_t buttonsHeld(uint16_t state)
{
    // X fills the state field with what was held just before the event, so a press does not yet
    // show its own button and a release still does; handleButton corrects for both. The side
    // buttons have no bit here.
    int32_t buttons = 0;
    if (state & XCB_BUTTON_MASK_1)
        buttons |= kLButton;
    if (state & XCB_BUTTON_MASK_2)
        buttons |= kMButton;
    if (state & XCB_BUTTON_MASK_3)
        buttons |= kRButton;
    return buttons;
}

// The button of a press or release (X numbers them 1 left, 2 middle, 3 right, 8 and 9 the side
// buttons; 4 to 7 are the wheel), or 0.
int32_t buttonOf(uint8_t detail)
{
    switch (detail) {
    case 1: return kLButton;
    case 2: return kMButton;
    case 3: return kRButton;
    case 8: return kButton4;
    case 9: return kButton5;
    // handleButton drops a press or release that maps to 0.
    default: return 0;
    }
}
} // namespace

X11PlatformFrame* X11PlatformFrame::createChild(IPlatformFrameCallback* frame, const CRect& size, uint32_t parent,
                                                IRunLoop* runLoop)
{
    // Ends here without a run loop or a reachable display. Every later return lets go of the
    // connection again, since the local pointer and the frame are its only owners.
    auto connection = X11Connection::open(runLoop);
    if (!connection)
        return nullptr;
    xcb_connection_t* xcb = connection->get();
    // One round trip that does two things: it proves that the parent window exists and names the
    // root window, by which the screen is found.
    XcbReply geometry(xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, parent), nullptr));
    if (!geometry)
        return nullptr;
    const xcb_screen_t* screen = connection->screenOf(geometry->root);
    if (!screen)
        return nullptr;
    std::unique_ptr<X11PlatformFrame> result(new X11PlatformFrame(frame, size, connection, false));
    // When this fails, the unique_ptr runs the destructor, which takes back whatever part of the
    // window was already made.
    if (!result->createWindow(screen, parent, 0, 0))
        return nullptr;
    // From here on the caller owns the frame.
    return result.release();
}

IPlatformFrame* X11PlatformFrame::createPopupFrame(IPlatformFrameCallback* callback, const CRect& anchor,
                                                   const CRect& size)
{
    if (!callback || windowGone)
        return nullptr;
    xcb_connection_t* xcb = connection->get();
    XcbReply geometry(xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, window), nullptr));
    if (!geometry)
        return nullptr;
    const xcb_screen_t* screen = connection->screenOf(geometry->root);
    // The protocol carries coordinates as signed 16-bit numbers; clamping comes before the cast
    // because converting a floating-point value that does not fit is undefined.
    const auto left = static_cast<int16_t>(std::clamp(std::floor(anchor.left), -32768.0, 32767.0));
    const auto top = static_cast<int16_t>(std::clamp(std::floor(anchor.top), -32768.0, 32767.0));
    // The anchor is in this window's pixels, but the pop-up is a child of the root window, so the
    // server translates its corner to root coordinates.
    XcbReply origin(xcb_translate_coordinates_reply(
        xcb, xcb_translate_coordinates(xcb, window, geometry->root, left, top), nullptr));
    if (!screen || !origin)
        return nullptr;
    // Below the anchor, or above it where the screen ends; never off the screen's left or top.
    const CCoord width = pixelExtent(size.getWidth());
    const CCoord height = pixelExtent(size.getHeight());
    const CCoord screenWidth = screen->width_in_pixels;
    const CCoord screenHeight = screen->height_in_pixels;
    // On a screen 1080 high, an anchor at y 1000 that is 20 high puts a pop-up of 200 at 1020; it
    // would end at 1220, so it goes above, to 800.
    CCoord x = origin->dst_x;
    CCoord y = origin->dst_y + std::round(anchor.getHeight());
    if (y + height > screenHeight)
        y = origin->dst_y - height;
    // Fits neither below nor above: it is moved up from the screen's bottom edge and may cover the
    // anchor. With height 900 on a screen of 1080, y becomes 180; a pop-up taller than the screen
    // starts at 0.
    if (y < 0)
        y = std::max(0.0, screenHeight - height);
    if (x + width > screenWidth)
        x = std::max(0.0, screenWidth - width);
    // The pop-up shares this frame's connection, so its events arrive through the same run loop
    // registration.
    std::unique_ptr<X11PlatformFrame> result(new X11PlatformFrame(callback, size, connection, true));
    if (!result->createWindow(screen, screen->root, static_cast<int16_t>(x), static_cast<int16_t>(y)))
        return nullptr;
    // The result can be ignored: without the grabs the connection still sends keys to the pop-up
    // and dismisses it on a press in another of its windows.
    result->grabInput();
    return result.release();
}

// Holding the connection by shared_ptr keeps it open until the last frame that uses it is gone,
// whichever is destroyed first.
X11PlatformFrame::X11PlatformFrame(IPlatformFrameCallback* callback, const CRect& size,
                                   std::shared_ptr<X11Connection> xcbConnection, bool isPopup)
    : frame(callback), connection(std::move(xcbConnection)), image(callback, size), popup(isPopup)
{
}

bool X11PlatformFrame::createWindow(const xcb_screen_t* screen, xcb_window_t parent, int16_t x, int16_t y)
{
    xcb_connection_t* xcb = connection->get();
    xcb_visualtype_t* visual = connection->rootVisualOf(screen);
    if (!visual)
        return false;
    // Kept as the window that gets the keyboard back when no better previous owner is known.
    parentWindow = parent;
    window = xcb_generate_id(xcb);
    // No background: the server leaves exposed areas alone until the frame's pixels arrive, so
    // nothing flickers. Colormap and border are given because the parent's visual may differ.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, popup ? 1u : 0u, kEventMask, screen->default_colormap};
    // The server reads the values in the order of the mask bits, lowest first, so the array must
    // follow that order. Override-redirect, set for pop-ups only, keeps the window manager from
    // placing or decorating them. The size is taken from the image, so that window and pixels
    // agree.
    xcb_create_window(xcb, screen->root_depth, window, parent, x, y, static_cast<uint16_t>(image.getWidth()),
                      static_cast<uint16_t>(image.getHeight()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                          XCB_CW_COLORMAP,
                      values);
    windowSurface = cairo_xcb_surface_create(xcb, window, visual, image.getWidth(), image.getHeight());
    // Must be given to the connection while the surface exists: the device has to be finished
    // before the connection closes. The connection keeps only the first one it is offered.
    connection->adoptCairoDevice(cairo_surface_get_device(windowSurface));
    // Registered before mapping, so the expose events that mapping causes find this frame.
    connection->addTarget(window, this);
    xcb_map_window(xcb, window);
    connection->flush();
    // cairo reports failure through the surface's status and not by a null pointer. On false the
    // window and the target already exist, and the destructor removes them.
    return cairo_surface_status(windowSurface) == CAIRO_STATUS_SUCCESS;
}

bool X11PlatformFrame::grabInput()
{
    xcb_connection_t* xcb = connection->get();
    // Comes before the grabs and does not depend on them: the connection routes keys by this list.
    // removeTarget takes the entry out again.
    connection->pushPopup(window);
    // Every pointer event comes to the pop-up, in its coordinates, wherever the pointer is: a
    // press outside the list is one outside the pop-up's area and closes it.
    const uint16_t pointerMask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    // The reply is waited for because the server may refuse, for instance while another client
    // holds the pointer. Asynchronous mode keeps events flowing during the grab.
    XcbReply pointer(xcb_grab_pointer_reply(
        xcb,
        xcb_grab_pointer(xcb, 0, window, pointerMask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr));
    XcbReply keys(xcb_grab_keyboard_reply(
        xcb, xcb_grab_keyboard(xcb, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    // One successful grab is enough to set the flag. The destructor then releases both, and
    // releasing one that is not held does nothing.
    grabbed = (pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS) || (keys && keys->status == XCB_GRAB_STATUS_SUCCESS);
    return grabbed;
}

X11PlatformFrame::~X11PlatformFrame()
{
    // The tooltip window goes first, while this frame's window and connection are still in place.
    tooltip.reset();
    xcb_connection_t* xcb = connection->get();
    // From here the connection can no longer call this object, neither for events nor for drawing,
    // and a pop-up leaves the list that receives the keys.
    connection->removeTarget(window);
    if (grabbed) {
        xcb_ungrab_pointer(xcb, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(xcb, XCB_CURRENT_TIME);
    }
    // Has to come before the window is destroyed, because the focus is only handed back while this
    // window still holds it.
    if (focusTaken)
        restoreKeyboardFocus();
    // The surface draws to the window, so it is finished before the window goes.
    if (windowSurface) {
        cairo_surface_finish(windowSurface);
        cairo_surface_destroy(windowSurface);
    }
    // After a destroy event the id no longer names a window, and destroying it again would be an
    // error.
    if (window && !windowGone)
        xcb_destroy_window(xcb, window);
    // Requests wait in a buffer, and the connection may live on with another frame; without the
    // flush the window could stay on screen for a while.
    connection->flush();
}

X11PlatformFrame* X11PlatformFrame::of(const CFrame* frame)
{
    // Null also for a frame that is open on another kind of platform frame.
    return frame ? dynamic_cast<X11PlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}

bool X11PlatformFrame::getSize(CRect& size) const
{
    size = image.getBounds();
    return true;
}

bool X11PlatformFrame::setSize(const CRect& size)
{
    // When resize returns false, window and surface stay untouched, and the call still counts as
    // successful.
    if (!image.resize(size))
        return true;
    const uint32_t extent[] = {static_cast<uint32_t>(image.getWidth()), static_cast<uint32_t>(image.getHeight())};
    if (!windowGone)
        xcb_configure_window(connection->get(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent);
    // cairo does not notice that a window changed size; without this it would go on drawing within
    // the old extent.
    cairo_xcb_surface_set_size(windowSurface, image.getWidth(), image.getHeight());
    connection->flush();
    return true;
}

bool X11PlatformFrame::invalidRect(const CRect& pixelRect) { return image.invalidRect(pixelRect); }

void X11PlatformFrame::idle()
{
    // The connection's own dispatch flushes once after all its windows are drawn; a direct call
    // from outside has to flush for itself.
    drawPending();
    connection->flush();
}

bool X11PlatformFrame::getCurrentMousePosition(CPoint& where) const
{
    where = mousePosition;
    return true;
}

bool X11PlatformFrame::getCurrentMouseButtons(CButtonState& buttons) const
{
    buttons = mouseButtons;
    return true;
}

void X11PlatformFrame::drawPending()
{
    // Runs at each idle tick, so with nothing invalid it neither renders nor sends anything.
    if (!image.getInvalidRects().empty())
        present(image.render());
}

void X11PlatformFrame::present(const std::vector<CRect>& areas)
{
    if (areas.empty() || windowGone)
        return;
    // All areas go into one path and become one clip, so a single paint copies them together and
    // overlapping areas are copied once.
    cairo_t* cr = cairo_create(windowSurface);
    for (const auto& area : areas)
        cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_clip(cr);
    // The image's pixels as they are (premultiplied, over black where the frame is transparent).
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image.getSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Makes cairo hand its pending drawing to the connection. Sending it is left to the flush in
    // idle or at the end of the connection's dispatch.
    cairo_surface_flush(windowSurface);
}

bool X11PlatformFrame::showTooltip(const CPoint& pointer, const std::string& text, const TooltipStyle& style)
{
    // The old tooltip is closed before anything is checked, so after a false return none is left
    // showing.
    tooltip.reset();
    if (windowGone || text.empty())
        return false;
    xcb_connection_t* xcb = connection->get();
    XcbReply geometry(xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, window), nullptr));
    if (!geometry)
        return false;
    const auto x = static_cast<int16_t>(std::clamp(std::round(pointer.x), -32768.0, 32767.0));
    const auto y = static_cast<int16_t>(std::clamp(std::round(pointer.y), -32768.0, 32767.0));
    // The tooltip is placed in root coordinates, while pointer is relative to this window; the
    // server adds the offset.
    XcbReply onScreen(
        xcb_translate_coordinates_reply(xcb, xcb_translate_coordinates(xcb, window, geometry->root, x, y), nullptr));
    if (!onScreen)
        return false;
    tooltip = X11TooltipWindow::show(connection, connection->screenOf(geometry->root),
                                     CPoint(onScreen->dst_x, onScreen->dst_y), text, style);
    return tooltip != nullptr;
}

void X11PlatformFrame::setKeyboardFocus(bool state)
{
    // Pop-ups rely on their keyboard grab instead. Skipping a repeated request keeps previousFocus
    // from being overwritten while the focus is ours.
    if (popup || windowGone || state == focusTaken)
        return;
    xcb_connection_t* xcb = connection->get();
    if (!state) {
        restoreKeyboardFocus();
        connection->flush();
        return;
    }
    XcbReply current(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    // If this window already has the focus, or the server gives no answer, the parent is
    // remembered, so that restoring never gives the focus back to this window itself.
    previousFocus = current && current->focus != window ? current->focus : parentWindow;
    // FOCUS_PARENT makes the server pass the focus to the parent should this window stop being
    // viewable.
    xcb_set_input_focus(xcb, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    connection->flush();
    focusTaken = true;
}

void X11PlatformFrame::restoreKeyboardFocus()
{
    // Cleared first, so that each of the returns below leaves the frame marked as not holding the
    // keyboard.
    focusTaken = false;
    xcb_connection_t* xcb = connection->get();
    // Only while the keyboard is still ours: whoever took it since keeps it.
    XcbReply current(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    if (!current || current->focus != window)
        return;
    // Pointer-root is a special value and no window, so it is set back as it was. A previous focus
    // of none would leave the keys going nowhere, so the parent gets them instead.
    if (previousFocus == XCB_INPUT_FOCUS_POINTER_ROOT)
        xcb_set_input_focus(xcb, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    else
        xcb_set_input_focus(xcb, XCB_INPUT_FOCUS_PARENT, previousFocus == XCB_NONE ? parentWindow : previousFocus,
                            XCB_CURRENT_TIME);
}

void X11PlatformFrame::dismiss()
{
    // Called by the connection for a press on another window. It closes the pop-up the way the
    // user would, with an Escape key press to the frame; nothing is destroyed here directly, and
    // the object may be gone after the call.
    VstKeyCode escape;
    escape.virt = VKEY_ESCAPE;
    frame->platformOnKeyDown(escape);
}

// Each branch ends with the call into the frame: the frame may close this window while it
// handles the event, and nothing here is touched after that.
void X11PlatformFrame::handleEvent(const xcb_generic_event_t& event)
{
    // The top bit only marks events that another client sent with SendEvent; masked off, they are
    // handled like those of the server.
    switch (event.response_type & 0x7F) {
    case XCB_EXPOSE:
        handleExpose(reinterpret_cast<const xcb_expose_event_t&>(event));
        return;
    case XCB_BUTTON_PRESS:
        handleButton(reinterpret_cast<const xcb_button_press_event_t&>(event), true);
        return;
    case XCB_BUTTON_RELEASE:
        // xcb uses the same layout for presses and releases, so one cast and one handler serve
        // both.
        handleButton(reinterpret_cast<const xcb_button_press_event_t&>(event), false);
        return;
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        // Position and buttons are stored before the call, so the frame reads current values if it
        // asks for them meanwhile.
        mousePosition = CPoint(motion.event_x, motion.event_y);
        mouseButtons = buttonsHeld(motion.state) | buttonModifiersOf(motion.state);
        CPoint where(mousePosition);
        frame->platformOnMouseMoved(where, mouseButtons);
        return;
    }
    case XCB_ENTER_NOTIFY: {
        const auto& enter = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
        // A grab produces an enter event although the pointer did not move. The one sent when a
        // grab ends is let through and brings the position up to date.
        if (enter.mode == XCB_NOTIFY_MODE_GRAB)
            return;
        mousePosition = CPoint(enter.event_x, enter.event_y);
        mouseButtons = buttonsHeld(enter.state) | buttonModifiersOf(enter.state);
        CPoint where(mousePosition);
        // Entering is reported as a move, so the frame knows what is under the pointer before the
        // first motion event.
        frame->platformOnMouseMoved(where, mouseButtons);
        return;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        // Skips leaves caused by a grab starting or ending, and those into a child window, where
        // the pointer is still inside this one.
        if (leave.mode != XCB_NOTIFY_MODE_NORMAL || leave.detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return;
        mousePosition = CPoint(leave.event_x, leave.event_y);
        CPoint where(mousePosition);
        frame->platformOnMouseExited(where, mouseButtons);
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        handleFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event), (event.response_type & 0x7F) == XCB_FOCUS_IN);
        return;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        handleKey(reinterpret_cast<const xcb_key_press_event_t&>(event), (event.response_type & 0x7F) == XCB_KEY_PRESS);
        return;
    case XCB_DESTROY_NOTIFY:
        // The host destroyed its window first: ours went with it.
        windowGone = true;
        return;
    default:
        return;
    }
}

void X11PlatformFrame::handleExpose(const xcb_expose_event_t& event)
{
    // X gives a corner and an extent, CRect wants edges: x 10 with width 30 becomes left 10, right
    // 40.
    exposed.emplace_back(event.x, event.y, event.x + event.width, event.y + event.height);
    // count tells how many expose events of the same series still follow. Areas are gathered until
    // it reaches 0 and then copied in one go.
    if (event.count != 0)
        return;
    // The image holds every pixel already; only what waits to be drawn is drawn first.
    std::vector<CRect> areas = std::exchange(exposed, {});
    // render uses up the pending areas, so they must join the list; left out, they would be fresh
    // in the image but stale in the window.
    for (const auto& drawn : image.render())
        areas.push_back(drawn);
    present(areas);
}

void X11PlatformFrame::handleButton(const xcb_button_press_event_t& event, bool press)
{
    mousePosition = CPoint(event.event_x, event.event_y);
    CPoint where(mousePosition);
    const int32_t modifiers = buttonModifiersOf(event.state);
    if (event.detail >= 4 && event.detail <= 7) {
        // The wheel: 4 and 5 turn it up and down, 6 and 7 tilt it left and right.
        if (!press)
            return;
        // Button 4 gives Y +1, 5 gives Y -1, 6 gives X +1 and 7 gives X -1. X sends a press and a
        // release for each notch, and counting both would scroll twice.
        const CMouseWheelAxis axis = event.detail <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
        const float distance = (event.detail == 4 || event.detail == 6) ? 1.f : -1.f;
        frame->platformOnMouseWheel(where, axis, distance, buttonsHeld(event.state) | modifiers);
        return;
    }
    const int32_t button = buttonOf(event.detail);
    if (button == 0)
        return;
    if (!press) {
        // The state still contains the button being released, so it is taken out: with left and
        // right held, releasing left leaves right. The frame is told the released button, not
        // those still held.
        mouseButtons = (buttonsHeld(event.state) & ~button) | modifiers;
        frame->platformOnMouseUp(where, button | modifiers);
        return;
    }
    // Times are the server's, so slow handling here does not turn a double click into two single
    // ones. X numbers buttons from 1, so a stored 0 matches no press: three quick clicks give
    // single, double, single.
    const bool doubleClick = event.detail == lastPressButton && event.time - lastPressTime <= kDoubleClickMs &&
                             std::abs(where.x - lastPressPosition.x) <= kDoubleClickDistance &&
                             std::abs(where.y - lastPressPosition.y) <= kDoubleClickDistance;
    // A third press starts over rather than making a second double click.
    lastPressButton = doubleClick ? 0 : event.detail;
    lastPressTime = event.time;
    lastPressPosition = where;
    // The state was taken before this press, so the new button is added. All fields are written
    // before the call below, during which the frame may destroy this object.
    mouseButtons = buttonsHeld(event.state) | button | modifiers;
    frame->platformOnMouseDown(where, button | modifiers | (doubleClick ? kDoubleClick : 0));
}

void X11PlatformFrame::handleKey(const xcb_key_press_event_t& event, bool press)
{
    VstKeyCode key;
    // Keys without a translation, such as a modifier pressed alone, never reach the frame; the
    // modifiers arrive with the next key that has one.
    if (!connection->getKeyboard().translate(event.detail, event.state, key))
        return;
    if (press)
        frame->platformOnKeyDown(key);
    else
        frame->platformOnKeyUp(key);
}

void X11PlatformFrame::handleFocus(const xcb_focus_in_event_t& event, bool in)
{
    // Grabs (a pop-up holding the keyboard) and the pointer wandering under a pointer-root focus
    // change nothing; the focus really going elsewhere ends editing.
    if (event.mode != XCB_NOTIFY_MODE_NORMAL || event.detail == XCB_NOTIFY_DETAIL_POINTER ||
        event.detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return;
    // The keyboard already belongs to someone else, so nothing is left to give back: the
    // destructor will not touch the focus, and a later setKeyboardFocus(true) can take it anew.
    if (!in)
        focusTaken = false;
    frame->platformOnActivate(in);
}

} // namespace VSTGUI
