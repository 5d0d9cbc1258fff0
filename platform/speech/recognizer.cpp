#include "recognizer.h"

#include <SDL2/SDL.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <cstdio>

#include "engine_log.h"
#include "model_check.h"
#include "utterance_decoder.h"
#include "vocabulary.h"

namespace orvek::speech {

namespace {

std::mutex shared_mutex;
std::weak_ptr<Recognizer> shared_recognizer;

}  // namespace

cmd_ln_s* recognizer_config(const SpeechModel& model) {
    // The library logs to stderr by default; the module's streams carry only its own lines.
    quiet_engine_log();
    // 300 ms of silence ends an utterance. On the LibriVox set of
    // pocketsphinx-testdata (five read sentences with a 1 s pause after each,
    // the first utterance decoded again, see UtteranceDecoder) the word error
    // was 28.2 % at 250 and 300 ms, the batch decoder's own figure, and
    // 29.6 % at 350 to 500 ms; at 250 ms the first sentence broke at a
    // comma. Longer waits only delay every phrase. The vocabulary is loaded
    // afterwards (load_vocabulary), so that a grammar does not load the
    // language model.
    return cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic_model.c_str(), "-dict",
                       model.dictionary.c_str(), "-vad_postspeech", "30", nullptr);
}

HRESULT Recognizer::acquire(std::shared_ptr<Recognizer>& recognizer) {
    std::lock_guard lock(shared_mutex);
    recognizer = shared_recognizer.lock();
    if (recognizer) return S_OK;

    const std::optional<SpeechModel> model = find_speech_model(speech_model_folder());
    if (!model) return REGDB_E_CLASSNOTREG;
    if (const std::optional<std::string> failure = model_load_failure(*model)) {
        std::fprintf(stderr, "speech: the recogniser's model in %s cannot be loaded: %s\n",
                     speech_model_folder().c_str(), failure->c_str());
        return REGDB_E_CLASSNOTREG;
    }
    std::string error;
    const std::optional<Vocabulary> vocabulary = chosen_vocabulary(*model, error);
    if (!vocabulary) {
        std::fprintf(stderr, "speech: %s\n", error.c_str());
        return REGDB_E_CLASSNOTREG;
    }
    std::shared_ptr<Recognizer> made(new Recognizer());
    made->config_ = recognizer_config(*model);
    if (made->config_ != nullptr) made->decoder_ = ps_init(made->config_);
    if (made->decoder_ == nullptr) {
        std::fprintf(stderr, "speech: the recogniser's model in %s cannot be loaded\n", speech_model_folder().c_str());
        return REGDB_E_CLASSNOTREG;
    }
    // A vocabulary that cannot be loaded leaves no recogniser, as a missing
    // model does: listening to something else than was asked would hide the fault.
    if (!load_vocabulary(made->decoder_, *vocabulary, error)) {
        std::fprintf(stderr, "speech: %s\n", error.c_str());
        return REGDB_E_CLASSNOTREG;
    }
    made->spotting_ = vocabulary->kind == VocabularyKind::keywords;
    made->input_ = open_audio_input(error);
    if (!made->input_) {
        std::fprintf(stderr, "speech: %s\n", error.c_str());
        return E_FAIL;
    }
    shared_recognizer = made;
    recognizer = std::move(made);
    return S_OK;
}

Recognizer::~Recognizer() {
    if (input_) input_->interrupt();
    if (listener_thread_ != nullptr) SDL_WaitThread(listener_thread_, nullptr);
    input_.reset();
    if (decoder_ != nullptr) ps_free(decoder_);
    if (config_ != nullptr) cmd_ln_free_r(config_);
}

void Recognizer::add_listener(PhraseListener* listener) {
    std::lock_guard lock(listeners_mutex_);
    listeners_.push_back(listener);
}

void Recognizer::remove_listener(PhraseListener* listener) {
    std::lock_guard lock(listeners_mutex_);
    std::erase(listeners_, listener);
}

void Recognizer::start_listening() {
    std::call_once(started_, [this] {
        listener_thread_ = SDL_CreateThread(&Recognizer::listener_main, "speech recognizer", this);
        if (listener_thread_ == nullptr) std::fprintf(stderr, "speech: the recogniser cannot start: %s\n", SDL_GetError());
    });
}

int Recognizer::listener_main(void* self) {
    static_cast<Recognizer*>(self)->listen_loop();
    return 0;
}

void Recognizer::deliver(const std::string& words) {
    std::lock_guard lock(listeners_mutex_);
    for (PhraseListener* listener : listeners_) listener->phrase_recognized(words);
}

void Recognizer::listen_loop() {
    int16_t frame[kFrameSamples];
    UtteranceDecoder utterances(decoder_, spotting_, [this](const char* words) { deliver(words); });
    for (;;) {
        const size_t got = input_->read(frame, kFrameSamples);
        if (got == 0) break;
        utterances.feed(frame, got);
    }
}

}  // namespace orvek::speech
