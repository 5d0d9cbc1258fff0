// Finding and starting the keeper program, which owns the clipboard's text
// after the process that wrote it has ended (X11 selections die with their
// owner unless someone takes them over).
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

#include "internal.h"

extern char** environ;

namespace orvek::platform::detail {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The keeper reads the text, takes the clipboard and then says so by ending
// its first process. Sending gets this long without progress; taking the
// clipboard gets this long plus the time the keeper may need to convert the
// text, at the pace of a slow machine running a sanitizer build.
constexpr auto kKeeperTimeout = 5s;
constexpr std::size_t kSlowestBytesPerSecond = std::size_t{1} << 20;

Clock::duration time_to_take_over(std::size_t text_bytes) {
  return kKeeperTimeout + std::chrono::seconds(text_bytes / kSlowestBytesPerSecond);
}

// A keeper that died early must make the send fail, not end our process
// with SIGPIPE: the text goes through a socket, which can say so per call.
bool send_all(int fd, std::string_view bytes) {
  auto deadline = Clock::now() + kKeeperTimeout;
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      deadline = Clock::now() + kKeeperTimeout;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

// The keeper's first process ends once its second one owns the clipboard
// (status 0) or has failed to. A keeper that hangs is killed, both its
// processes (its own process group): a second process that took the
// clipboard after we gave up would serve a text its writer no longer
// counts on.
bool keeper_took_over(pid_t pid, Clock::duration patience) {
  const auto deadline = Clock::now() + patience;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(5ms);
  }
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

std::string keeper_path() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&keeper_path), &info) || !info.dli_fname) return {};
  // Linked into a program rather than a module, the name may be bare.
  const char* own_file = std::string_view(info.dli_fname).find('/') == std::string_view::npos
                             ? "/proc/self/exe"
                             : info.dli_fname;
  char resolved[PATH_MAX];
  if (!realpath(own_file, resolved)) return {};
  std::string dir(resolved);
  dir.resize(dir.rfind('/'));
  // Installed: <libdir>/orvek/modules/ beside <libdir>/orvek/orvek-clipboard-keeper.
  // Build tree: build/modules/ and build/bin/ side by side.
  for (const char* relative : {"/../orvek-clipboard-keeper", "/../bin/orvek-clipboard-keeper"}) {
    std::string candidate = dir + relative;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool hand_to_keeper(const std::string& path, std::string_view cp1252) {
  if (path.empty()) return false;
  int text_socket[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, text_socket) != 0) return false;

  // The keeper gets the text on its standard input and nothing else: no
  // terminal, none of our descriptors, a session of its own (so the script's
  // terminal and its process group's signals do not reach it), and the
  // default signal handling whatever ours is.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, text_socket[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &files, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  close(text_socket[0]);
  if (spawned != 0) {
    close(text_socket[1]);
    return false;
  }
  const bool sent = send_all(text_socket[1], cp1252);
  close(text_socket[1]);  // end of the text
  if (!sent) kill(-pid, SIGKILL);
  return keeper_took_over(pid, time_to_take_over(cp1252.size())) && sent;
}

}  // namespace orvek::platform::detail
