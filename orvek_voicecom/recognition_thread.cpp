// The recognition thread: waits for recognised phrases and keeps the last.
#include <cstdio>
#include <cstring>
#include <vector>

#include "global_access.h"
#include "platform/speech/text_conversion.h"
#include "voice_state.h"

namespace voicecom {

namespace {

void clear_event(SPEVENT& event) {
    switch (event.elParamType) {
        case SPET_LPARAM_IS_TOKEN:
        case SPET_LPARAM_IS_OBJECT:
            if (event.lParam != 0) reinterpret_cast<IUnknown*>(event.lParam)->Release();
            break;
        case SPET_LPARAM_IS_POINTER:
        case SPET_LPARAM_IS_STRING:
            CoTaskMemFree(reinterpret_cast<void*>(event.lParam));
            break;
        default:
            break;
    }
    std::memset(&event, 0, sizeof event);
}

// Fetches one event, waiting while none is queued; the result it carries
// goes into reco_result.
HRESULT wait_for_result() {
    SPEVENT event{};
    HRESULT fetched;
    for (;;) {
        clear_event(event);
        fetched = reco_context->GetEvents(1, &event, nullptr);
        if (fetched != S_FALSE) break;
        const HRESULT waited = reco_context->WaitForNotifyEvent(INFINITE);
        if (FAILED(waited)) return waited;
    }
    if (auto* result = reinterpret_cast<ISpRecoResult*>(event.lParam)) reco_result.hold_copy(result);
    clear_event(event);
    return fetched;
}

// A phrase longer than the buffer is cut to its first 399 bytes.
void store_phrase(const char* text) {
    std::lock_guard lock(phrase_lock);
    std::strncpy(recognized_text, text, kRecognizedTextSize - 1);
    recognized_text[kRecognizedTextSize - 1] = '\0';
    orvek::global_store(voice_text_found(), 1);
}

void read_phrase() {
    if (reco_result.empty()) return;  // an event without a result: nothing to read
    reco_grammar->SetDictationState(SPRS_INACTIVE);
    char16_t* text = nullptr;
    if (SUCCEEDED(reco_result->GetText(SP_GETWHOLEPHRASE, SP_GETWHOLEPHRASE, 1, &text, nullptr))) {
        const int length = lstrlenW(text);
        std::vector<char> scratch(2 * (static_cast<size_t>(length) + 1));
        scratch[0] = '\0';
        if (text != nullptr) {
            WideCharToMultiByte(CP_ACP, 0, text, -1, scratch.data(), static_cast<int>(scratch.size()), nullptr,
                                nullptr);
        }
        store_phrase(scratch.data());
    }
    reco_result.reset();
    reco_grammar->SetDictationState(SPRS_ACTIVE);
    CoTaskMemFree(text);
}

int SDLCALL recognition_loop(void*) {
    try {
        if (orvek::global_load(init_voice()) == 0) return 0;
        for (;;) {
            if (FAILED(wait_for_result()) || stop_requested) return 0;
            read_phrase();
        }
    } catch (...) {
        // Out of memory for a phrase: the thread ends as on a failed wait.
        return 0;
    }
}

}  // namespace

void start_recognition_thread() {
    recognition_thread = SDL_CreateThread(recognition_loop, "voice recognition", nullptr);
    if (recognition_thread == nullptr) {
        std::fprintf(stderr, "Unable to create thread: %s\n", SDL_GetError());
    } else {
        std::fputs("Thread create Ok. \n", stdout);
    }
}

}  // namespace voicecom
