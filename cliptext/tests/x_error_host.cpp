// A host program with an X connection and an X error handler of its own loads
// the clipboard module, writes, and unloads it.  Xlib's error handlers are
// process-wide: while the module is loaded, errors on the host's connection
// must still reach the host's handler, and after the unload the host's
// handlers must be back, not pointers into the unloaded library.
//
// Usage: x_error_host MODULE_DIR.  Exit 0 on success, 77 without a display,
// another status (or a crash) on failure.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "module_loader.h"
#include "runtime_services.h"
#include "desktop.h"

#include <X11/Xlib.h>

namespace {

int host_errors = 0;
unsigned char last_error_code = 0;

int host_error_handler(Display*, XErrorEvent* ev) {
  ++host_errors;
  last_error_code = ev->error_code;
  return 0;
}

int host_io_error_handler(Display*) { return 0; }

// A window id that no client has made: any request on it is a BadWindow.
void provoke_bad_window(Display* dpy) {
  XMapWindow(dpy, static_cast<Window>(0x7ffffff0));
  XSync(dpy, False);
}

int fail(const char* what) {
  std::fprintf(stderr, "x_error_host: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: x_error_host MODULE_DIR");
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::puts("skipped: no display");
    return 77;
  }
  XSetErrorHandler(host_error_handler);
  XSetIOErrorHandler(host_io_error_handler);

  for (int round = 1; round <= 2; ++round) {
    std::string library;
    {
      auto module = orvek::load_module("libmod_cliptext", {argv[1]}, {});
      library = module->path();
      const FunctionEntry* write_entry = module->function("CLIPBOARD_WRITE");
      if (!write_entry) return fail("no CLIPBOARD_WRITE");
      const int32_t text = string_new("from the host");
      if (write_entry->entry(nullptr, &text) != 1) return fail("CLIPBOARD_WRITE failed");

      host_errors = 0;
      provoke_bad_window(dpy);
      if (host_errors != 1 || last_error_code != BadWindow)
        return fail("an error on the host's connection missed the host's handler while the module was loaded");
    }
    if (void* still = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(still);
      return fail("the module stayed mapped after its unload; the test proves nothing");
    }

    host_errors = 0;
    provoke_bad_window(dpy);  // crashes when Xlib still calls into the unloaded module
    if (host_errors != 1 || last_error_code != BadWindow)
      return fail("the host's error handler was not called after the unload");
    if (XSetIOErrorHandler(host_io_error_handler) != host_io_error_handler)
      return fail("the host's I/O error handler was not put back at the unload");
  }
  XCloseDisplay(dpy);
  // Each unload handed the text to a keeper; CI runs other tests after us.
  clipboard_test::take_clipboard_and_let_go();
  if (clipboard_test::end_keepers() != 0) return fail("a keeper went on after losing the clipboard");
  return 0;
}
