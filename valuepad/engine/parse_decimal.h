#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/number_settings.h"

namespace valuepad {

// Raised when a text is not a number; its message is the text in double
// quotation marks followed by " is an invalid float". Whoever handles the
// application's errors shows it.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view Text);
};

// The double nearest to the decimal number a text denotes, read with the
// given separators: optional sign, digits with an optional decimal
// separator, optional exponent. A magnitude beyond the largest double reads
// as the largest double of that sign, never as an infinity. Throws
// ConversionError for anything else.
double ParseDecimal(std::string_view Text,
                    const NumberSettings& Settings = ProcessNumberSettings());

// ParseDecimal's number, or nothing where it would throw.
std::optional<double> TryParseDecimal(std::string_view Text,
                                      const NumberSettings& Settings = ProcessNumberSettings());

}  // namespace valuepad
