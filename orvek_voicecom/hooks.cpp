// The hooks the runtime calls after loading the module and before unloading it.
#include <cstdio>

#include "voice_state.h"

namespace voicecom {

namespace {

void initialize() {
    setup_speech();
    start_recognition_thread();
    std::fputs("Initialize VoiceCommands - Orvek interface. \n", stdout);
}

void finalize() {
    std::fputs("Unloading.. VoiceCommands - Orvek interface. \n", stdout);
    if (recognition_thread != nullptr) {
        stop_requested = true;
        // The wait for an event has no time limit: waking it lets the thread
        // see the stop request without anyone having to speak.
        if (!reco_context.empty()) reco_context->AbortWait();
        SDL_WaitThread(recognition_thread, nullptr);
        recognition_thread = nullptr;
        std::fputs("Thread deleted Ok \n", stdout);
    }
    reco_result.reset();
    context_voice.reset();
    reco_grammar.reset();
    reco_context.reset();
    end_com();
    std::fputs("Unload VoiceCommands - Orvek Interface \n", stdout);
}

}  // namespace

}  // namespace voicecom

ORVEK_MODULE_INITIALIZE(orvek_voicecom) {
    try {
        voicecom::initialize();
    } catch (...) {
        // A hook reports nothing; INIT_VOICE says whether speech is ready.
    }
}

ORVEK_MODULE_FINALIZE(orvek_voicecom) {
    try {
        voicecom::finalize();
    } catch (...) {
    }
}
