#pragma once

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

}  // namespace clipboard_test
