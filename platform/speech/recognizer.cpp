/*
 * Builds the one PocketSphinx decoder and shares it among contexts. acquire returns the existing
 * recogniser while any user still holds it. Otherwise it finds the model, has it checked in a
 * child, builds the configuration and decoder, and opens the audio input; only a recogniser for
 * which every step succeeded is published. Listening starts once, on a thread that reads fixed
 * frames until the input returns nothing. Each frame is decoded, and the phrase of each finished
 * utterance is delivered to every registered listener under the listener lock. Destruction
 * interrupts the input so that thread ends before anything it uses is freed.
 */
#include "recognizer.h"

#include <SDL2/SDL.h>
#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cstdio>

#include "model_check.h"

namespace orvek::speech {

namespace {

// A weak pointer, so the recogniser ends with its last holder rather than at exit.
std::mutex shared_mutex;
std::weak_ptr<Recognizer> shared_recognizer;

}  // namespace

// Options not listed here keep the defaults from ps_args(); the list ends with a null.
cmd_ln_s* recognizer_config(const SpeechModel& model) {
    // The library logs to stderr by default; the module's streams carry only its own lines.
    err_set_logfp(nullptr);
    // 250 ms of silence ends an utterance (the default, 500 ms, makes every
    // phrase wait that much longer); the pause between words is shorter.
    return cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic_model.c_str(), "-lm",
                       model.language_model.c_str(), "-dict", model.dictionary.c_str(), "-vad_postspeech", "25",
                       nullptr);
}

HRESULT Recognizer::acquire(std::shared_ptr<Recognizer>& recognizer) {
    // The whole acquisition runs under this lock, so two first users cannot build two decoders.
    std::lock_guard lock(shared_mutex);
    recognizer = shared_recognizer.lock();
    if (recognizer) return S_OK;

    const std::optional<SpeechModel> model = find_speech_model(speech_model_folder());
    if (!model) return REGDB_E_CLASSNOTREG;
    // The model is first read in a child, so ps_init below only sees a model that was read there.
    if (const std::optional<std::string> failure = model_load_failure(*model)) {
        std::fprintf(stderr, "speech: the recogniser's model in %s cannot be loaded: %s\n",
                     speech_model_folder().c_str(), failure->c_str());
        return REGDB_E_CLASSNOTREG;
    }
    // The constructor is private, hence new. On any failure below, `made` is destroyed, and its
    // destructor frees only what was already set.
    std::shared_ptr<Recognizer> made(new Recognizer());
    made->config_ = recognizer_config(*model);
    if (made->config_ != nullptr) made->decoder_ = ps_init(made->config_);
    if (made->decoder_ == nullptr) {
        std::fprintf(stderr, "speech: the recogniser's model in %s cannot be loaded\n", speech_model_folder().c_str());
        return REGDB_E_CLASSNOTREG;
    }
    std::string error;
    made->input_ = open_audio_input(error);
    if (!made->input_) {
        std::fprintf(stderr, "speech: %s\n", error.c_str());
        return E_FAIL;
    }
    shared_recognizer = made;
    recognizer = std::move(made);
    return S_OK;
}

// Interrupting the input makes the thread's read return 0 so the loop ends and the join returns;
// the input, decoder and configuration are freed only after that.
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

// call_once makes later calls do nothing, even when the thread failed to start.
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
    // Delivering under the lock is what lets remove_listener wait out a delivery in progress.
    for (PhraseListener* listener : listeners_) listener->phrase_recognized(words);
}

void Recognizer::listen_loop() {
    int16_t frame[kFrameSamples];
    ps_start_utt(decoder_);
    bool in_utterance = false;
    for (;;) {
        const size_t got = input_->read(frame, kFrameSamples);
        // A read of 0 is the only way out of the loop.
        if (got == 0) break;
        decode_frame(decoder_, frame, got, in_utterance, [this](const char* words) { deliver(words); });
    }
    ps_end_utt(decoder_);
}

// An utterance ends on the first frame where the detector reports no speech after it has reported
// speech. The hypothesis is taken then, an empty one is skipped, and a new utterance is opened.
// Silent frames before speech go into the utterance already open.
void decode_frame(ps_decoder_s* decoder, const int16_t* frame, size_t count, bool& in_utterance,
                  const std::function<void(const char* words)>& heard) {
    ps_process_raw(decoder, frame, count, FALSE, FALSE);
    const bool speech = ps_get_in_speech(decoder) != 0;
    if (speech && !in_utterance) in_utterance = true;
    if (!speech && in_utterance) {
        ps_end_utt(decoder);
        const char* words = ps_get_hyp(decoder, nullptr);
        if (words != nullptr && *words != '\0') heard(words);
        ps_start_utt(decoder);
        in_utterance = false;
    }
}

}  // namespace orvek::speech
