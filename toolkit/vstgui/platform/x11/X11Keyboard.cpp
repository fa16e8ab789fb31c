// Key translation; see X11Keyboard.h.
#include "X11Keyboard.h"

#include "../../base/Events.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace VSTGUI {

namespace {
// The virtual key of a keysym that edits or moves, or 0.
unsigned char virtualKeyOf(xkb_keysym_t sym)
{
    // Shift+Tab arrives as ISO_Left_Tab, so it shares VKEY_TAB and the Shift modifier tells the
    // two apart. The keypad's Enter keeps a code of its own, unlike its arrows and paging keys.
    switch (sym) {
    case XKB_KEY_BackSpace: return VKEY_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VKEY_TAB;
    case XKB_KEY_Clear: return VKEY_CLEAR;
    case XKB_KEY_Return: return VKEY_RETURN;
    case XKB_KEY_Pause: return VKEY_PAUSE;
    case XKB_KEY_Escape: return VKEY_ESCAPE;
    case XKB_KEY_space: return VKEY_SPACE;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VKEY_END;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VKEY_HOME;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VKEY_LEFT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VKEY_UP;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VKEY_RIGHT;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VKEY_DOWN;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up: return VKEY_PAGEUP;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down: return VKEY_PAGEDOWN;
    case XKB_KEY_Select: return VKEY_SELECT;
    case XKB_KEY_Print: return VKEY_PRINT;
    case XKB_KEY_KP_Enter: return VKEY_ENTER;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VKEY_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VKEY_DELETE;
    // 0 sends translate() on to look for a character. Keypad digits take this way too, since only
    // the keypad's moving and editing keysyms are listed.
    default: return 0;
    }
}
} // namespace

// Alt and Command are read from the fixed bits Mod1 and Mod4, without asking the keymap. Locks
// such as Caps Lock are dropped: state 0x07 (Shift, Lock, Control) gives MODIFIER_SHIFT |
// MODIFIER_CONTROL.
unsigned char keyModifiersOf(uint16_t state)
{
    unsigned char modifiers = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= MODIFIER_SHIFT;
    if (state & XCB_MOD_MASK_1)
        modifiers |= MODIFIER_ALTERNATE;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= MODIFIER_CONTROL;
    if (state & XCB_MOD_MASK_4)
        modifiers |= MODIFIER_COMMAND;
    return modifiers;
}

int32_t buttonModifiersOf(uint16_t state)
{
    int32_t modifiers = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= kControl;
    if (state & XCB_MOD_MASK_1)
        modifiers |= kAlt;
    if (state & XCB_MOD_MASK_4)
        modifiers |= kApple;
    return modifiers;
}

X11Keyboard::X11Keyboard(xcb_connection_t* xcb) : connection(xcb) { reload(); }

X11Keyboard::~X11Keyboard() { release(); }

// The unref calls accept null, so this may run on a half-built or already released set. The null
// state it leaves is what makes isAvailable() and translate() answer false.
void X11Keyboard::release()
{
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    state = nullptr;
    keymap = nullptr;
    context = nullptr;
}

// The old layout goes first, so a failure on the way leaves no translation at all rather than an
// outdated one.
void X11Keyboard::reload()
{
    release();
    // Must come before the other xkb_x11 calls: they rely on the extension being set up on this
    // connection.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    deviceId = xkb_x11_get_core_keyboard_device_id(connection);
    if (deviceId < 0)
        return;
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return;
    keymap = xkb_x11_keymap_new_from_device(context, connection, deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        state = xkb_x11_state_new_from_device(keymap, connection, deviceId);
    // All or nothing: without a state, a context or keymap already made is dropped too.
    if (!state)
        release();
}

// Sets the shared xkb state anew from each event, so nothing carries over from the last key. State
// 0x2001, for example, gives Shift and group 1. When it returns false, key may be partly filled
// and must not be used.
bool X11Keyboard::translate(uint8_t keycode, uint16_t modifierState, VstKeyCode& key) const
{
    if (!state)
        return false;
    // The event's own state decides (the keyboard may have moved on since it was sent). The
    // modifiers count as depressed; the group is in bits 13 and 14.
    xkb_state_update_mask(state, modifierState & 0xFF, 0, 0, 0, 0, (modifierState >> 13) & 3);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);
    key = VstKeyCode();
    key.modifier = keyModifiersOf(modifierState);
    key.virt = virtualKeyOf(sym);
    // Space is the one key that gets both a virtual key and a character, so text input sees it as
    // well.
    if (key.virt == VKEY_SPACE) {
        key.character = ' ';
        return true;
    }
    if (key.virt != 0)
        return true;
    // The character without the Control transformation: Ctrl+A stays 'a' with its modifier.
    const uint32_t character = xkb_keysym_to_utf32(sym);
    // 0 means the keysym has no character (F1, Shift alone); the other values refused are control
    // characters.
    if (character < 0x20 || character == 0x7F)
        return false;
    key.character = static_cast<int32_t>(character);
    return true;
}

} // namespace VSTGUI
