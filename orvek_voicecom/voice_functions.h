// The module's script functions.
#pragma once

#include "module_descriptor.h"

namespace voicecom {

// slot 0: the text to speak. Returns 1.
int32_t VOICE_SPEAK_TEXT(Instance instance, const int32_t* params);
// The last phrase as a new string, 0 when no string can be made.
int32_t VOICE_GET_TEXT(Instance instance, const int32_t* params);

}  // namespace voicecom
