#pragma once

#include <optional>
#include <string_view>

#include "engine/number_settings.h"

namespace valuepad {

// The number a pasted text denotes, or nothing when the text is not a
// number. People paste numbers as documents write them, so more is accepted
// than on the keypad: blanks around the number; the locale's decimal
// separator, or a point where the text has no locale separator and one
// point only; and, before the decimal mark, the locale's grouping separator
// or blanks between groups of three digits. Everything else must be a
// number the display could show.
std::optional<double> ParsePastedNumber(std::string_view Text,
                                        const NumberSettings& Settings = ProcessNumberSettings());

}  // namespace valuepad
