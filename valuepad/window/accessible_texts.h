#pragma once

#include <QString>

#include "engine/calculator_engine.h"

namespace valuepad {

// What a screen reader says about the calculator. The texts live in one
// table in the program's language and pass through Qt's translation, so a
// translation replaces them all at once.

// What the key does ("Plus", "Memory clear (MC)"); a key with an abbreviated
// caption keeps the caption in its name, so that the name matches what is
// seen and spoken commands can use it.
QString KeyAccessibleName(TCalcBtnKind Kind);
// A longer explanation for the keys whose name alone may not say enough;
// empty for the others.
QString KeyAccessibleDescription(TCalcBtnKind Kind);

// The display and the memory indicator.
QString DisplayAccessibleDescription();
QString MemoryIndicatorAccessibleName(bool ValueStored);

}  // namespace valuepad
