// Free dictation on the shared recogniser, and the context's voice.
#include <cstdio>

#include "global_access.h"
#include "voice_state.h"

namespace voicecom {

// Builds the shared recognition context, its voice and a static dictation grammar, returning 0 at
// the first failed step; INIT_VOICE is raised only once every step succeeds, and the recognition
// thread reads that flag to decide whether to run at all.
int setup_speech() {
    {
        // Cleared under the lock because VOICE_GET_TEXT copies the phrase under the same lock.
        std::lock_guard lock(phrase_lock);
        recognized_text[0] = '\0';
    }
    com_initialized = false;
    if (FAILED(CoInitialize(nullptr))) return 0;  // S_FALSE is success and is balanced too

    // Set only after a successful CoInitialize, so end_com uninitialises COM only when this call
    // took a reference.
    com_initialized = true;
    const HRESULT created = CoCreateInstance(CLSID_SpSharedRecoContext, nullptr, CLSCTX_ALL, IID_ISpRecoContext,
                                             reinterpret_cast<void**>(reco_context.receive()));
    if (SUCCEEDED(created)) {
        reco_context->GetVoice(context_voice.receive());
        std::fputs("Perfil de voz recolectado \n", stdout);
    }
    // Either holder can be empty here, since creation may fail or GetVoice may give no voice.
    if (reco_context.empty() || context_voice.empty()) return 0;

    // The recognition thread blocks on this event through WaitForNotifyEvent, and SetInterest
    // limits the queued events to recognitions.
    if (FAILED(reco_context->SetNotifyWin32Event())) return 0;
    const uint64_t interest = SPFEI(SPEI_RECOGNITION);
    if (FAILED(reco_context->SetInterest(interest, interest))) return 0;
    if (FAILED(reco_context->SetAudioOptions(SPAO_RETAIN_AUDIO, nullptr, nullptr))) return 0;
    if (FAILED(reco_context->CreateGrammar(0, reco_grammar.receive()))) return 0;
    if (FAILED(reco_grammar->LoadDictation(nullptr, SPLO_STATIC))) return 0;
    if (FAILED(reco_grammar->SetDictationState(SPRS_ACTIVE))) return 0;

    std::fputs("Orvek - Componentes de reconocimiento de voz cargados. \n", stdout);
    orvek::global_store(init_voice(), 1);
    return 1;
}

void end_com() {
    if (com_initialized) CoUninitialize();
}

}  // namespace voicecom
