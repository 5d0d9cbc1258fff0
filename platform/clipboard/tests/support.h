#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"

namespace clipboard_test {

// Open, empty, set CF_TEXT, close.  False at the first step that fails (the
// block is then freed again).
bool write_text(std::string_view cp1252);
// The CF_TEXT text, or nullopt when there is none or the clipboard is busy.
std::optional<std::string> read_text();
// Every format of one full walk.
std::vector<orvek::platform::UINT> formats();
// Runs while_held while another thread of the process holds the clipboard
// open, then lets that thread close it.
void with_clipboard_held_by_other_thread(const std::function<void()>& while_held);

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

// Keeper processes (build/bin/orvek-clipboard-keeper) serving this test's
// display, found through /proc.
std::vector<pid_t> keepers_of_this_display();
// Waits until no keeper serves this display (a keeper ends when another
// program takes the clipboard), at most `patience`; kills those left.
// Returns how many were left.  CI runs other tests after ours.
std::size_t end_keepers(std::chrono::milliseconds patience = std::chrono::seconds(10));
// Takes the clipboard with a window of a connection of our own and closes
// that connection, leaving the clipboard without owner.
void take_clipboard_and_let_go();

}  // namespace clipboard_test
