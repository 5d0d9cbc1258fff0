#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace valuepad {

// A file that could not be created, written or closed; the message is the
// short text of InOutErrorText.
class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The short text the user sees for a failed file operation: "Access denied"
// and "File not found" for the two failures users meet most (a folder they
// may not write, a folder that is gone), the system's own text otherwise.
std::string InOutErrorText(int Code);

// Replaces the file's contents with one line: the text, then CR LF.
void SaveTextFile(const std::string& FileName, std::string_view Line);

}  // namespace valuepad
