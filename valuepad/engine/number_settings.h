#pragma once

#include <string_view>

namespace valuepad {

// The two separators every number text of the calculator uses. They are
// passed around as a value so that the formatter, the parser and the engine
// can be run under any separator without touching the process locale.
struct NumberSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

// Applies the fallbacks to the separator texts a locale gives: the first
// character of each, "." and "," when a text is empty. A separator that is
// the start of a multi-byte character cannot live in our single-byte texts,
// so it is treated like an empty one.
NumberSettings NumberSettingsFromTexts(std::string_view Decimal,
                                       std::string_view Thousands);

// Reads the separators of the named locale ("" is the user's locale from the
// environment). A locale that cannot be loaded gives the fallbacks.
NumberSettings NumberSettingsFromLocale(const char* LocaleName);

// The user's separators, read on the first call and fixed for the rest of
// the process. The program calls it at start so that later locale changes
// (a toolkit calling setlocale) cannot move them.
const NumberSettings& ProcessNumberSettings();

}  // namespace valuepad
