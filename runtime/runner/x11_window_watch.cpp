#include "x11_window_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace orvek {

namespace {

std::atomic<Display*> g_watched{nullptr};
std::atomic<bool> g_lost{false};
std::atomic<XErrorHandler> g_previous_error{nullptr};
std::atomic<XIOErrorHandler> g_previous_io_error{nullptr};

// Windows and drawables that X errors said do not exist, the latest ones: a
// window destroyed by another program turns up as the resource of the next
// request that draws in it.
constexpr std::size_t kFailedResourcesKept = 256;
std::mutex g_failed_mutex;
std::vector<XID> g_failed_resources;

int on_error(Display* display, XErrorEvent* error) {
    if (display == g_watched.load()) {
        if (error->error_code != BadWindow && error->error_code != BadDrawable) return 0;
        std::lock_guard lock(g_failed_mutex);
        if (g_failed_resources.size() == kFailedResourcesKept) g_failed_resources.erase(g_failed_resources.begin());
        g_failed_resources.push_back(error->resourceid);
        return 0;
    }
    const XErrorHandler previous = g_previous_error.load();
    return previous != nullptr ? previous(display, error) : 0;
}

// Xlib's default prints "X connection to ... broken" and exits.
int on_io_error(Display* display) {
    if (display == g_watched.load()) {
        g_lost = true;
        return 0;
    }
    const XIOErrorHandler previous = g_previous_io_error.load();
    return previous != nullptr ? previous(display) : 0;
}

// Called after the I/O error handler; Xlib's default exits. Returning lets
// the calls on the dead connection fail from then on.
void on_io_exit(Display*, void*) { g_lost = true; }

bool x11_info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void watch_x11_connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11_info(window, info) || g_watched.load() == info.info.x11.display) return;
    Display* display = info.info.x11.display;
    {
        std::lock_guard lock(g_failed_mutex);
        g_failed_resources.reserve(kFailedResourcesKept);  // the handler must not allocate
    }
    XSetIOErrorExitHandler(display, on_io_exit, nullptr);
    const XErrorHandler previous = XSetErrorHandler(on_error);
    if (previous != on_error) g_previous_error = previous;
    const XIOErrorHandler previous_io = XSetIOErrorHandler(on_io_error);
    if (previous_io != on_io_error) g_previous_io_error = previous_io;
    g_lost = false;
    g_watched = display;
}

void stop_watching_x11_connection() {
    if (g_watched.load() == nullptr) return;
    // SDL puts back the error handler it found when its video ends, which
    // drops ours; one put over ours later stays.
    const XErrorHandler current = XSetErrorHandler(g_previous_error.load());
    if (current != on_error) XSetErrorHandler(current);
    const XIOErrorHandler current_io = XSetIOErrorHandler(g_previous_io_error.load());
    if (current_io != on_io_error) XSetIOErrorHandler(current_io);
    g_watched = nullptr;
    g_lost = false;
    std::lock_guard lock(g_failed_mutex);
    g_failed_resources.clear();
}

bool x11_connection_lost() { return g_lost.load(); }

bool x11_window_failed(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11_info(window, info)) return false;
    std::lock_guard lock(g_failed_mutex);
    return std::find(g_failed_resources.begin(), g_failed_resources.end(), info.info.x11.window) !=
           g_failed_resources.end();
}

}  // namespace orvek
