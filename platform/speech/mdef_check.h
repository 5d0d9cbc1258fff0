// The acoustic model's binary model definition ("mdef") is mapped into memory
// and read through the offsets it holds, so a cut one sends PocketSphinx
// through whatever lies beyond the file's end: it crashes or reads garbage,
// depending on where the mapping lands. Its size is checked before.
#pragma once

#include <optional>
#include <string>

namespace orvek::speech {

// Why the file cannot be the binary model definition its header describes;
// nothing for a whole one, and for one in the text format (whose reader stops
// at the first fault on its own).
std::optional<std::string> binary_mdef_problem(const std::string& path);

}  // namespace orvek::speech
