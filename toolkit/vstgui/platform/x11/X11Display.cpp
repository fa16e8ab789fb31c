// Connecting to the X server; see X11Display.h.
#include "X11Display.h"

namespace VSTGUI {

namespace {
constexpr int kAttempts = 4;
}

xcb_connection_t* connectToDisplay()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection))
            return connection;
        xcb_disconnect(connection);
    }
    return nullptr;
}

} // namespace VSTGUI
