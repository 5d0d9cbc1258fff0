// Windows that show graphs on the desktop, one window per graph, through
// SDL2's video. Used from the script's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "graph_picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace orvek {

class GraphWindows {
public:
    enum class Shown { open, closed, failed };

    GraphWindows() = default;
    GraphWindows(const GraphWindows&) = delete;
    GraphWindows& operator=(const GraphWindows&) = delete;
    ~GraphWindows();

    // Handles the events of every window, then draws the picture in the
    // window of graph (file, graph), opening it at the picture's size on the
    // first call. `closed` once the user closed that window (for the rest of
    // the run); `failed` with `message` set when there is no display, SDL
    // cannot make the window, the picture is larger than a window can be,
    // another program destroyed the window (for the rest of the run), or the
    // display went away (every window ends; the run goes on as without a
    // display). An empty title keeps the window's title.
    Shown show(int32_t file, int32_t graph, const GraphPicture& picture, const std::string& title,
               std::string& message);

    // Closes every window and lets SDL's video go.
    void close_all();

private:
    struct Window {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        bool closed = false;
        std::string ended;  // why the window ended other than by its user
    };

    bool start_video(std::string& message);
    Shown lose_display(std::string& message);
    void handle_events();
    bool open_window(Window& window, const GraphPicture& picture, const std::string& title, std::string& message);
    bool fit_texture(Window& window, const GraphPicture& picture, std::string& message);
    bool draw(Window& window, const GraphPicture& picture, std::string& message);
    static void destroy(Window& window);

    bool video_started_ = false;
    std::string no_display_;  // why the video could not start, kept so that a loop does not retry each frame
    std::map<std::pair<int32_t, int32_t>, Window> windows_;
};

}  // namespace orvek
