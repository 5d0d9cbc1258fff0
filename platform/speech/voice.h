// The recognition context's voice: espeak-ng speaking queued texts in order on
// a thread of its own.
#pragma once

#include <string>
#include <vector>

#include "sapi.h"

namespace orvek::speech {

// E_FAIL (with a line on stderr) when espeak-ng cannot start or has no voice
// for the language.
HRESULT create_voice(ISpVoice** voice);

// The espeak-ng voice names tried, in order: ORVEK_SPEECH_VOICE alone when
// set, else the user's locale (language and region, then language), then English.
std::vector<std::string> voice_candidates();

}  // namespace orvek::speech
