// X11Keyboard: turns the key codes of X key events into VstKeyCode (the virtual key for keys
// that edit and move, the character for keys that type one, and the modifiers), with the
// server's current keyboard layout read through XKB. Without the XKB extension no key
// translates. Owned by one X11Connection; UI thread only.
#pragma once

#include "../../base/Events.h"

#include <cstdint>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace VSTGUI {

class X11Keyboard {
public:
    explicit X11Keyboard(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Reads the layout again (after the server said that it changed).
    void reload();
    bool isAvailable() const { return state != nullptr; }
    // keycode and the modifier state of a key event; false for keys that mean nothing here
    // (modifiers alone, function keys).
    bool translate(uint8_t keycode, uint16_t modifierState, VstKeyCode& key) const;

private:
    void release();

    xcb_connection_t* connection;
    xkb_context* context{nullptr};
    xkb_keymap* keymap{nullptr};
    xkb_state* state{nullptr};
    int32_t deviceId{-1};
};

// VstKeyCode modifiers and CButtonState modifiers of an X event's state field.
unsigned char keyModifiersOf(uint16_t state);
int32_t buttonModifiersOf(uint16_t state);

} // namespace VSTGUI
