// Closes a window by id from the process test's shell, the way a user's click
// on the close button would.
#include <cstdio>
#include <cstdlib>

#include "x11_close_request.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "send_close_command: no display\n");
        return 1;
    }
    orvek::testing::send_close_request(display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)));
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
