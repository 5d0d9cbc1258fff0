#pragma once
// Asks a window to close the way a window manager's close button does: a
// WM_DELETE_WINDOW client message. Xvfb runs no window manager, and destroying
// the window (all xdotool can do) is not what a user's close does.
#include <X11/Xlib.h>

namespace orvek::testing {

// Sends the request and flushes it; the caller syncs when it must wait.
void send_close_request(Display* display, Window window);

}  // namespace orvek::testing
