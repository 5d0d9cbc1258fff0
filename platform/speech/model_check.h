// PocketSphinx cannot be trusted with a damaged model: its fatal errors call
// exit, a truncated file overruns its buffers, and a failed load leaks what it
// had read. So a model's files are first read in a child process, and only a
// model the child read is loaded into ours. A cut model definition does not
// always make the child fail: its size is checked before.
#pragma once

#include <optional>
#include <string>

#include "com.h"
#include "speech_model.h"

namespace orvek::speech {

// Nothing when the model can be loaded; else "FILE: why", FILE being the one
// the library was reading when it failed.
ORVEK_SPEECH_API std::optional<std::string> model_load_failure(const SpeechModel& model);

}  // namespace orvek::speech
