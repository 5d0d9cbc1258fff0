// The process's one recogniser: PocketSphinx fed from the audio input in
// fixed frames on a thread of its own, utterances cut by its voice-activity
// detector. Every context that listens gets each recognised phrase.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio_input.h"
#include "com.h"
#include "speech_model.h"

struct cmd_ln_s;
struct SDL_Thread;
struct ps_decoder_s;

namespace orvek::speech {

class PhraseListener {
public:
    virtual void phrase_recognized(const std::string& words) = 0;

protected:
    ~PhraseListener() = default;
};

class Recognizer {
public:
    // The shared recogniser, made on first use and ended with its last user.
    // REGDB_E_CLASSNOTREG when no model is installed, E_FAIL (with a line on
    // stderr) when no audio input can be opened.
    static HRESULT acquire(std::shared_ptr<Recognizer>& recognizer);

    ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    void add_listener(PhraseListener* listener);
    // Once this returns, the listener gets no further phrase.
    void remove_listener(PhraseListener* listener);
    // Listening starts with the first active dictation, so that nothing said
    // before it is heard (an input file is read from its start then).
    void start_listening();

private:
    Recognizer() = default;
    static int listener_main(void* self);
    void listen_loop();
    void deliver(const std::string& words);

    cmd_ln_s* config_ = nullptr;
    ps_decoder_s* decoder_ = nullptr;
    bool spotting_ = false;  // keyword spotting rather than utterances
    std::unique_ptr<AudioInput> input_;
    std::once_flag started_;
    SDL_Thread* listener_thread_ = nullptr;  // an SDL thread: the device input calls SDL on it
    std::mutex listeners_mutex_;
    std::vector<PhraseListener*> listeners_;
};

// Decoder settings shared by the recogniser and the benchmark's bare decoder.
// Null when PocketSphinx refuses the model.
ORVEK_SPEECH_API cmd_ln_s* recognizer_config(const SpeechModel& model);

// 20 ms frames: small enough that the end of an utterance is seen promptly.
inline constexpr size_t kFrameSamples = kRecognizerRate / 50;

}  // namespace orvek::speech
