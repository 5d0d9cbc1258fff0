// Other programs on the desktop: xclip, keepers, a private X server.
#include "desktop.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <X11/Xlib.h>

namespace clipboard_test {

// Runs `command` through the shell and reads its whole standard output into text, 64 KiB at a
// time. status is the exit code only when the child exited normally. A failed popen or a death by
// signal leaves -1, so a caller can tell "could not run" apart from xclip exiting non-zero because
// there was nothing to paste.
Output run(const std::string& command) {
  Output out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
  const int status = pclose(p);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

namespace {

std::string temp_file(const std::string& bytes) {
  char name[] = "/tmp/orvek-clip-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  // The file is rewritten by name in binary mode, so NULs and high bytes reach xclip unchanged.
  // The caller removes the file.
  std::ofstream(name, std::ios::binary) << bytes;
  return name;
}

// XInternAtom with False creates the atom if the server lacks it, so this never asks about atom
// None.
Window clipboard_owner(Display* dpy) { return XGetSelectionOwner(dpy, XInternAtom(dpy, "CLIPBOARD", False)); }

}  // namespace

// xclip stays in the background as the owner until someone else takes it.
// Its first process can exit before the background one owns the clipboard,
// so the owner is watched until it changes.
void xclip_set(const std::string& bytes, const std::string& type) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  // The owner is taken before xclip starts, so any change seen afterwards can only come from xclip
  // or a later program.
  const Window before = clipboard_owner(dpy);
  const std::string file = temp_file(bytes);
  const std::string t = type.empty() ? "" : " -t " + type;
  const int status = std::system(("xclip -selection clipboard" + t + " -i " + file + " >/dev/null 2>&1").c_str());
  // Polls every 10 ms for at most 500 rounds, about 5 seconds, until the owner differs from the
  // one seen before xclip ran.
  for (int i = 0; i < 500 && clipboard_owner(dpy) == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool changed = clipboard_owner(dpy) != before;
  XCloseDisplay(dpy);
  std::remove(file.c_str());
  // The asserts come after the display is closed and the file removed, because a failing ASSERT
  // returns from the function at once.
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(changed) << "xclip never took the clipboard";
}

Output xclip_get(const std::string& type) {
  const std::string t = type.empty() ? "" : " -t " + type;
  return run("xclip -selection clipboard -o" + t + " 2>/dev/null");
}

// Xvfb is started with -displayfd 3, so it writes its display number and a newline to descriptor
// 3, which dup2 made the pipe's write end. If exec fails, the child exits with 127 without
// writing. The read then returns 0, and the server is reaped and -1 returned. For example, "5\n"
// gives ":5".
pid_t start_private_xvfb(std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t xvfb = fork();
  if (xvfb == 0) {
    dup2(fds[1], 3);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its own write end: otherwise read would never see end of file when the
  // child dies without writing.
  close(fds[1]);
  char number[16] = {};
  const ssize_t n = xvfb > 0 ? read(fds[0], number, sizeof number - 1) : -1;
  close(fds[0]);
  if (n <= 0) {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
    return -1;
  }
  display = ":" + std::string(number, std::strcspn(number, "\n"));
  return xvfb;
}

namespace {

// The file name of a process's program, from its /proc/PID/exe link.
std::string program_name(const std::string& pid) {
  char target[PATH_MAX];
  // readlink does not NUL-terminate, so only n bytes are used. A process whose link cannot be read
  // (it is gone or belongs to someone else) gives an empty name and so matches nothing.
  const ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  const std::string path(target, static_cast<std::size_t>(n));
  return path.substr(path.rfind('/') + 1);
}

std::string display_of(pid_t pid) {
  // environ holds NUL-separated KEY=VALUE entries. For "A=1\0DISPLAY=:3\0" this returns ":3". The
  // min covers a last entry with no trailing NUL.
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  const std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t start = 0; start < env.size();) {
    const std::size_t end = std::min(env.find('\0', start), env.size());
    if (env.compare(start, 8, "DISPLAY=") == 0) return env.substr(start + 8, end - start - 8);
    start = end + 1;
  }
  return {};
}

}  // namespace

// Without DISPLAY no keeper can match, so the result is empty. The DISPLAY string must be equal
// byte for byte to the process's own.
std::vector<pid_t> keepers_of_this_display() {
  std::vector<pid_t> out;
  const char* display = std::getenv("DISPLAY");
  DIR* proc = opendir("/proc");
  if (!display || !proc) {
    if (proc) closedir(proc);
    return out;
  }
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Skips entries such as "self". The *end check also rejects names that only start with digits.
    if (pid <= 0 || *end != '\0') continue;
    if (program_name(entry->d_name) == "orvek-clipboard-keeper" && display_of(pid) == display)
      out.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return out;
}

// Polls every 20 ms until no keeper is left or the deadline passes. Keepers still running then are
// killed with SIGKILL and counted, so a test reports them instead of hanging or leaving them to
// later tests.
std::size_t end_keepers(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::vector<pid_t> left;
  while (!(left = keepers_of_this_display()).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (pid_t pid : left) kill(pid, SIGKILL);
  return left.size();
}

// The 1x1 window is never mapped. XSync makes the server handle the ownership before the
// connection closes. Closing destroys the window, and the server then clears the owner.
void take_clipboard_and_let_go() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(dpy, XInternAtom(dpy, "CLIPBOARD", False), w, CurrentTime);
  XSync(dpy, False);
  XCloseDisplay(dpy);
}

}  // namespace clipboard_test
