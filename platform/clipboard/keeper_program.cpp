// orvek-clipboard-keeper: owns the clipboard's text after the process that
// wrote it has ended, on displays without a clipboard manager.
//
// Started by the clipboard layer at its shutdown, in a session of its own,
// with the Windows-1252 text on standard input.  Its first process reads the
// text and forks; the second one takes the clipboard and serves it until
// another program takes the clipboard (a newer keeper among them) or the X
// server goes away.  The first process ends as soon as the second owns the
// clipboard (status 0) or has failed to (status 1), so the layer knows when
// it may let go, and no keeper is left a child of a long-running script.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "internal.h"

namespace {

bool read_all(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

int main() {
  // Standing in no folder keeps none of them busy (an unmount, say).
  if (chdir("/") != 0) return 1;
  // Saying that the clipboard is taken must not end the second process if
  // the first one is already gone: the text is served all the same.
  signal(SIGPIPE, SIG_IGN);
  if (getsid(0) != getpid()) setsid();

  std::string text;
  if (!read_all(STDIN_FILENO, text)) return 1;

  int owned_pipe[2];
  if (pipe(owned_pipe) != 0) return 1;
  const pid_t keeper = fork();  // still one thread: no X connection yet
  if (keeper < 0) return 1;
  if (keeper > 0) {
    close(owned_pipe[1]);
    char byte = 0;
    ssize_t n;
    while ((n = read(owned_pipe[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? 0 : 1;
  }
  close(owned_pipe[0]);
  const bool kept = orvek::platform::detail::keep_x11_clipboard(text, [&] {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(owned_pipe[1], &byte, 1);
    close(owned_pipe[1]);
    owned_pipe[1] = -1;
  });
  if (owned_pipe[1] >= 0) close(owned_pipe[1]);
  return kept ? 0 : 1;
}
