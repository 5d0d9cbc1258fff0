// Connects to $DISPLAY, makes one round trip and leaves, 100 times over. Each
// connection is the server's only client, so a server that resets when its
// last client leaves refuses some of them (about one in twelve under Xvfb).
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    for (int i = 1; i <= 100; ++i) {
        Display* display = XOpenDisplay(NULL);
        if (display == NULL) {
            fprintf(stderr, "connection %d refused\n", i);
            return 1;
        }
        XSync(display, False);
        XCloseDisplay(display);
    }
    return 0;
}
