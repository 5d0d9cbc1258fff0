#pragma once

#include "engine/number_settings.h"

namespace valuepad {

// The separators of an English and a German locale, and of a locale that
// groups with the same character it separates decimals with.
inline constexpr NumberSettings Point{'.', ','};
inline constexpr NumberSettings Comma{',', '.'};
inline constexpr NumberSettings CommaBoth{',', ','};

}  // namespace valuepad
