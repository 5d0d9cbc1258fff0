// The module's state, one instance per process, shared by the hooks, the
// recognition thread and the script functions.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstddef>
#include <mutex>

#include "com_holder.h"
#include "module_descriptor.h"
#include "platform/speech/sapi.h"

extern "C" GlobalFixup orvek_voicecom_globals_fixup[];

namespace voicecom {

inline constexpr size_t kRecognizedTextSize = 400;

// Rows of the fixup table.
inline const GlobalFixup& voice_text_found() { return orvek_voicecom_globals_fixup[0]; }
inline const GlobalFixup& init_voice() { return orvek_voicecom_globals_fixup[1]; }

// The last phrase in the ANSI code page. Written by the recognition thread and
// read by VOICE_GET_TEXT, both under phrase_lock, which also covers raising
// and lowering VOICE_TEXT_FOUND, so that no phrase is read half-written and
// none stored between a read and the flag's reset goes unannounced.
extern char recognized_text[kRecognizedTextSize];
extern std::mutex phrase_lock;

extern std::atomic<bool> stop_requested;
extern bool com_initialized;
extern SDL_Thread* recognition_thread;

extern ComHolder<ISpRecoContext> reco_context;
extern ComHolder<ISpRecoGrammar> reco_grammar;
extern ComHolder<ISpVoice> context_voice;
extern ComHolder<ISpRecoResult> reco_result;

// 1 when all went well, else 0.
int setup_speech();
void start_recognition_thread();
void end_com();

}  // namespace voicecom
