// The recogniser's model folder: ORVEK_SPEECH_MODEL, else the Debian en-US
// model. A folder without a complete model means no recogniser is installed.
#pragma once

#include <optional>
#include <string>

#include "com.h"

namespace orvek::speech {

inline constexpr const char* kDefaultModelFolder = "/usr/share/pocketsphinx/model/en-us";

struct SpeechModel {
    std::string acoustic_model;  // a folder holding "mdef"
    std::string language_model;  // NAME.lm.bin, NAME.lm or NAME.lm.DMP
    std::string dictionary;      // NAME.dict
};

ORVEK_SPEECH_API std::string speech_model_folder();
// The acoustic model is the sub-folder (or the folder itself) that holds
// "mdef"; the word language model is preferred over a phone model.
ORVEK_SPEECH_API std::optional<SpeechModel> find_speech_model(const std::string& folder);

}  // namespace orvek::speech
