#include "graph_windows.h"

#include <SDL2/SDL.h>

#include "x11_window_watch.h"

namespace orvek {

namespace {

std::string sdl_failure(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

const char* const kNoDisplay = "no display to show the graph on";

// SDL makes no window wider or taller than this; an open window whose graph
// grows beyond it is held to the same limit.
constexpr int32_t kWindowSideLimit = 16384;

std::string window_name(int32_t file, int32_t graph) {
    return "graph (" + std::to_string(file) + ", " + std::to_string(graph) + ")";
}

// Starts SDL's video for the graph windows: empty once started, else why not.
std::string start_sdl_video() {
    // SDL would turn Ctrl+C into a quit event that only a script calling
    // orvek.show sees; the runner keeps the terminal's usual Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Drawn on the processor into the window's own pixels: the pictures are
    // small, and no OpenGL driver is needed (Xvfb, remote displays). SDL would
    // otherwise hand the window's pixels to an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdl_failure(kNoDisplay);
    // Without a screen SDL falls back on drivers that draw nowhere; only a
    // user who asks for one by SDL_VIDEODRIVER gets it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return kNoDisplay;
    }
    return "";
}

}  // namespace

GraphWindows::~GraphWindows() { close_all(); }

bool GraphWindows::start_video(std::string& message) {
    if (!video_started_ && no_display_.empty()) {
        no_display_ = start_sdl_video();
        video_started_ = no_display_.empty();
    }
    if (!video_started_) message = no_display_;
    return video_started_;
}

void GraphWindows::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_CLOSE) continue;
        for (auto& [key, window] : windows_) {
            if (window.window != nullptr && SDL_GetWindowID(window.window) == event.window.windowID) {
                destroy(window);
                window.closed = true;
            }
        }
    }
}

GraphWindows::Shown GraphWindows::show(int32_t file, int32_t graph, const GraphPicture& picture,
                                       const std::string& title, std::string& message) {
    if (!start_video(message)) return Shown::failed;
    handle_events();
    if (x11_connection_lost()) return lose_display(message);
    Window& window = windows_[{file, graph}];
    if (window.closed) return Shown::closed;
    if (!window.ended.empty()) {
        message = window.ended;
        return Shown::failed;
    }
    if (picture.width > kWindowSideLimit || picture.height > kWindowSideLimit) {
        message = "cannot show " + window_name(file, graph) + " of " + std::to_string(picture.width) + " x " +
                  std::to_string(picture.height) + ": a window is at most " + std::to_string(kWindowSideLimit) +
                  " pixels wide and high";
        return Shown::failed;
    }
    if (window.window == nullptr) {
        const std::string first_title = title.empty() ? "orvek: " + window_name(file, graph) : title;
        if (!open_window(window, picture, first_title, message)) {
            destroy(window);
            return Shown::failed;
        }
    } else if (!title.empty() && title != SDL_GetWindowTitle(window.window)) {
        SDL_SetWindowTitle(window.window, title.c_str());
    }
    const bool drawn = draw(window, picture, message);
    if (x11_connection_lost()) return lose_display(message);
    if (x11_window_failed(window.window)) {
        destroy(window);
        window.ended = "the window of " + window_name(file, graph) + " was destroyed by another program";
        message = window.ended;
        return Shown::failed;
    }
    return drawn ? Shown::open : Shown::failed;
}

// Every window ends with the connection; later calls answer as without a
// display. SDL's windows and video are left as they are, neither destroyed
// nor ended (SDL keeps them, so nothing leaks): destroying a window waits
// for an event from the server that cannot come, and ending the video
// closes a second connection of SDL's, which nothing can watch and whose
// loss Xlib answers by ending the process.
GraphWindows::Shown GraphWindows::lose_display(std::string& message) {
    windows_.clear();
    video_started_ = false;
    no_display_ = std::string(kNoDisplay) + ": the connection to the X server was lost";
    message = no_display_;
    return Shown::failed;
}

bool GraphWindows::open_window(Window& window, const GraphPicture& picture, const std::string& title,
                               std::string& message) {
    window.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, picture.width,
                                     picture.height, SDL_WINDOW_RESIZABLE);
    if (window.window == nullptr) {
        message = sdl_failure("cannot open a window");
        return false;
    }
    watch_x11_connection(window.window);
    window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
    if (window.renderer == nullptr) {
        message = sdl_failure("cannot draw in the window");
        return false;
    }
    return true;
}

// The texture has the picture's size; when the graph changes size, the
// window takes the new size too.
bool GraphWindows::fit_texture(Window& window, const GraphPicture& picture, std::string& message) {
    if (window.texture != nullptr && window.width == picture.width && window.height == picture.height) return true;
    if (window.texture != nullptr) {
        SDL_DestroyTexture(window.texture);
        SDL_SetWindowSize(window.window, picture.width, picture.height);
    }
    window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       picture.width, picture.height);
    if (window.texture == nullptr) {
        message = sdl_failure("cannot hold the graph's pixels");
        return false;
    }
    window.width = picture.width;
    window.height = picture.height;
    // Scales the picture to the window with its aspect kept, black bars
    // filling the rest.
    if (SDL_RenderSetLogicalSize(window.renderer, picture.width, picture.height) != 0) {
        message = sdl_failure("cannot scale the graph");
        return false;
    }
    return true;
}

bool GraphWindows::draw(Window& window, const GraphPicture& picture, std::string& message) {
    if (!fit_texture(window, picture, message)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(window.texture, nullptr, &pixels, &pitch) != 0) {
        message = sdl_failure("cannot hold the graph's pixels");
        return false;
    }
    copy_pixels(picture, pixels, pitch);
    SDL_UnlockTexture(window.texture);
    SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
    if (SDL_RenderClear(window.renderer) != 0 || SDL_RenderCopy(window.renderer, window.texture, nullptr, nullptr) != 0) {
        message = sdl_failure("cannot draw the graph");
        return false;
    }
    SDL_RenderPresent(window.renderer);
    return true;
}

void GraphWindows::destroy(Window& window) {
    if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
    if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
    if (window.window != nullptr) SDL_DestroyWindow(window.window);
    window.texture = nullptr;
    window.renderer = nullptr;
    window.window = nullptr;
    window.width = 0;
    window.height = 0;
}

void GraphWindows::close_all() {
    for (auto& [key, window] : windows_) destroy(window);
    windows_.clear();
    if (video_started_) {
        // SDL closes its connection as its video ends, which may still meet
        // a server that went away just now: the watch ends after it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        stop_watching_x11_connection();
    }
    video_started_ = false;
}

}  // namespace orvek
