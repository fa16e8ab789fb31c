// Connecting to the X server named by $DISPLAY. An X server that has just seen many clients come
// and go sometimes hangs up on a new connection at once (Xvfb does so for about one in fifty
// rapid connections); a second attempt gets through, so a failed connection is tried again a few
// times before the display counts as unreachable. Any thread; the connection is the caller's.
#pragma once

#include <xcb/xcb.h>

namespace VSTGUI {

// A working connection, or null.
xcb_connection_t* connectToDisplay();

} // namespace VSTGUI
