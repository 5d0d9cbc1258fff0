#include "voice_functions.h"

#include <cstring>

#include "global_access.h"
#include "host_strings.h"
#include "platform/speech/text_conversion.h"
#include "voice_state.h"

namespace voicecom {

namespace {

inline constexpr size_t kSpeakBufferSize = 260;

// A text longer than the buffer is cut to its first 259 bytes.
void speak_text(const char* text) {
    if (orvek::global_load(init_voice()) == 0 || context_voice.empty()) return;
    char narrow[kSpeakBufferSize];
    std::strncpy(narrow, text, kSpeakBufferSize - 1);
    narrow[kSpeakBufferSize - 1] = '\0';
    char16_t wide[kSpeakBufferSize];
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, static_cast<int>(kSpeakBufferSize));
    context_voice->Speak(wide, SPF_ASYNC, nullptr);
}

}  // namespace

int32_t VOICE_SPEAK_TEXT(Instance, const int32_t* params) {
    try {
        speak_text(host_string_get(params[0]));
    } catch (...) {
        // Out of memory while queueing: nothing is spoken, as when the voice refuses the text.
    }
    host_string_discard(params[0]);
    return 1;
}

int32_t VOICE_GET_TEXT(Instance, const int32_t*) {
    char phrase[kRecognizedTextSize];
    {
        std::lock_guard lock(phrase_lock);
        std::memcpy(phrase, recognized_text, sizeof phrase);
        orvek::global_store(voice_text_found(), 0);
    }
    const StringId id = host_string_new(kEmptyText);
    host_string_concat(id, phrase);
    host_string_use(id);
    return id;
}

}  // namespace voicecom
