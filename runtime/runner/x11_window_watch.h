// What the X server does to the graph windows behind SDL's back: it may go
// away, or another program may destroy a window. Xlib's own handlers end the
// process on either; while watched, the windows' connection reports them
// here instead, and the rest of the process keeps Xlib's handling.
#pragma once

struct SDL_Window;

namespace orvek {

// Starts watching the X connection of `window` (SDL's X11 driver only;
// other drivers are left alone). Xlib's handlers are process-wide: the ones
// found are chained for every other connection.
void watch_x11_connection(SDL_Window* window);
// Stops watching; the handlers found go back unless another was put over ours.
void stop_watching_x11_connection();

// The watched connection's X server went away.
bool x11_connection_lost();
// An X error named this window: another program destroyed it.
bool x11_window_failed(SDL_Window* window);

}  // namespace orvek
