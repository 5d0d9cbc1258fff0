#include "voice_state.h"

namespace voicecom {

char recognized_text[kRecognizedTextSize] = "";
std::mutex phrase_lock;

std::atomic<bool> stop_requested{false};
bool com_initialized = false;
SDL_Thread* recognition_thread = nullptr;

// Defined in this order so that unloading releases them in the reverse one:
// result, voice, grammar, context.
ComHolder<ISpRecoContext> reco_context;
ComHolder<ISpRecoGrammar> reco_grammar;
ComHolder<ISpVoice> context_voice;
ComHolder<ISpRecoResult> reco_result;

}  // namespace voicecom
