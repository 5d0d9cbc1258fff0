#include "graph_png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace orvek {

namespace {

bool fail(const std::string& path, const std::string& reason, std::string& message) {
    message = "cannot write " + path + ": " + reason;
    return false;
}

}  // namespace

// The file is opened here rather than by SDL, whose message for a file it
// cannot open leaves out the reason.
bool save_png(const GraphPicture& picture, const std::string& path, std::string& message) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) return fail(path, SDL_GetError(), message);
    copy_pixels(picture, surface->pixels, surface->pitch);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        const int error = errno;
        SDL_FreeSurface(surface);
        return fail(path, std::strerror(error), message);
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE);
    bool written = stream != nullptr && IMG_SavePNG_RW(surface, stream, 0) == 0;
    std::string reason = written ? "" : SDL_GetError();
    if (stream != nullptr) SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    // The last bytes reach the disk at fclose: a full disk shows there.
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    return written || fail(path, reason, message);
}

}  // namespace orvek
