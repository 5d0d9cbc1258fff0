// The two script functions of libmod_cliptext.
#pragma once

#include <cstdint>

#include "module_descriptor.h"

namespace cliptext {

// The clipboard's text in the DOS code page, or the error text; always a new
// string.
int32_t CLIPBOARD_READ(Instance instance, const int32_t* params);
// Puts the 'S' parameter (DOS code page) on the clipboard: 1, or -1 when the
// clipboard cannot be opened or does not take the text.
int32_t CLIPBOARD_WRITE(Instance instance, const int32_t* params);

}  // namespace cliptext
