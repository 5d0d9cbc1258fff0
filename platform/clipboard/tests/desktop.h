// Other programs on the desktop, for tests that need no clipboard layer of
// their own: xclip, the keeper processes, a private X server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace clipboard_test {

// Another program's view of the desktop clipboard, through xclip.
struct Output {
  int status = -1;
  std::string text;
};
// Runs a shell command and collects its standard output.
Output run(const std::string& command);
// What `xclip -o` pastes (of `type`, when given).
Output xclip_get(const std::string& type = "");
// xclip copies `bytes` (as `type`, when given); returns once it owns the
// clipboard.
void xclip_set(const std::string& bytes, const std::string& type = "");

// Starts an Xvfb server of its own and names its display (":N"); its pid,
// or -1 when it could not start.
pid_t start_private_xvfb(std::string& display);

// Keeper processes (orvek-clipboard-keeper, from the build tree or a copy)
// serving this test's display, found through /proc.  Tests that touch the
// clipboard run one at a time (RESOURCE_LOCK desktop_clipboard) on a display
// that no other run shares (scripts/with-xvfb): these are the test's own.
std::vector<pid_t> keepers_of_this_display();
// Waits until no keeper serves this display (a keeper ends when another
// program takes the clipboard), at most `patience`; kills those left.
// Returns how many were left.  CI runs other tests after ours.
std::size_t end_keepers(std::chrono::milliseconds patience = std::chrono::seconds(10));
// Takes the clipboard with a window of a connection of our own and closes
// that connection, leaving the clipboard without owner.
void take_clipboard_and_let_go();

}  // namespace clipboard_test
