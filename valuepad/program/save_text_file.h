#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace valuepad {

// A file that could not be created, written or closed; the message is the
// system's short text for the failure ("Permission denied", ...).
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file's contents with one line: the text, then CR LF.
void SaveTextFile(const std::string& FileName, std::string_view Line);

}  // namespace valuepad
