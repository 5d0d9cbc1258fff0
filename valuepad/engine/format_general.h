#pragma once

#include <string>

#include "engine/number_settings.h"

namespace valuepad {

// The calculator's general number format: fixed notation while it fits in
// Precision significant places, exponent notation otherwise, at most 15
// significant digits, rounded half up on the exact decimal value of the
// double. Precision is taken as at least 1 and at most 17. Infinities and
// NaN, which the engine never shows, come out as "INF", "-INF" and "NAN".
std::string FormatGeneral(double Value, int Precision,
                          const NumberSettings& Settings = ProcessNumberSettings());

}  // namespace valuepad
