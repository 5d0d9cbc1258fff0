// What the recogniser listens for: free dictation over the model's language
// model, only what the JSGF grammar named by ORVEK_SPEECH_GRAMMAR allows, or
// the phrases of the keyphrase list named by ORVEK_SPEECH_KEYWORDS (one a
// line, each with an optional /threshold/), spotted also inside other speech.
#pragma once

#include <optional>
#include <string>

#include "com.h"
#include "speech_model.h"

struct ps_decoder_s;

namespace orvek::speech {

enum class VocabularyKind { dictation, grammar, keywords };

struct Vocabulary {
    VocabularyKind kind = VocabularyKind::dictation;
    std::string variable;  // the variable that chose it; empty for dictation
    std::string path;      // the grammar, the list, or the model's language model
};

// From the environment (an empty variable counts as unset); nullopt, with
// the reason in `error`, when both variables are set.
ORVEK_SPEECH_API std::optional<Vocabulary> chosen_vocabulary(const SpeechModel& model, std::string& error);

// Makes the vocabulary the decoder's search. False when it cannot be loaded,
// with a reason in `error` that names the variable, the file and, where one
// is known, the line.
ORVEK_SPEECH_API bool load_vocabulary(ps_decoder_s* decoder, const Vocabulary& vocabulary, std::string& error);

}  // namespace orvek::speech
