/*
 * Speaks texts with espeak-ng into an audio output. create_voice starts espeak-ng once for the
 * process, picks the first candidate voice name it accepts and builds a Voice around
 * open_audio_output. Speak queues the text as UTF-8 under the voice's mutex. The speaker thread
 * takes the texts in order and synthesises each under espeak_mutex, with collect_samples gathering
 * the samples. It then plays them and counts the text as spoken, which wakes a waiting synchronous
 * Speak.
 */
#include "voice.h"

#include <SDL2/SDL.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "audio_output.h"
#include "platform/text/cp1252.h"
#include "ref_counted.h"

namespace orvek::speech {

namespace {

// espeak-ng keeps one state per process: every use goes through this lock.
// It is started by the first voice and ended when this library is unloaded
// (or the process ends), not with the last voice: espeak-ng 1.51 hangs in
// espeak_Terminate after a second espeak_Initialize in the same process.
std::mutex espeak_mutex;
bool espeak_started = false;
// The sample rate espeak_Initialize reported; every synthesis plays at it.
int espeak_rate = 0;

struct EspeakShutdown {
    ~EspeakShutdown() {
        if (espeak_started) espeak_Terminate();
    }
} espeak_shutdown;

// Passed to espeak_Synth as user data, so the process-wide callback can find the current voice's
// buffer and stop flag.
struct Synthesis {
    std::vector<int16_t>* samples;
    const std::atomic<bool>* stopping;
};

int collect_samples(short* samples, int count, espeak_EVENT* events) {
    auto* synthesis = static_cast<Synthesis*>(events->user_data);
    if (synthesis == nullptr) return 0;
    if (samples != nullptr && count > 0) synthesis->samples->insert(synthesis->samples->end(), samples, samples + count);
    // Checked on each callback, so a voice being destroyed cuts a long text short instead of the
    // destructor waiting for the whole synthesis.
    return synthesis->stopping->load() ? 1 : 0;  // 1 ends the synthesis early
}

// Under espeak_mutex.
bool start_espeak() {
    if (!espeak_started) {
        // Synchronous mode hands the samples to the callback instead of playing them. A rate of 0
        // or below means failure and leaves espeak_started false, so the next voice tries again.
        espeak_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (espeak_rate <= 0) return false;
        espeak_SetSynthCallback(collect_samples);
        espeak_started = true;
    }
    return true;
}

class Voice final : public RefCounted<ISpVoice> {
public:
    Voice(std::string name, std::unique_ptr<AudioOutput> output)
        : name_(std::move(name)), output_(std::move(output)) {
        // An SDL thread, because the device output calls SDL on it: SDL frees
        // its per-thread error text only for threads of its own.
        speaker_ = SDL_CreateThread(&Voice::speaker_main, "speech output", this);
        if (speaker_ == nullptr) throw std::runtime_error(SDL_GetError());
    }

    ~Voice() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // stopping_ is set under mutex_, so the speaker cannot check its predicate, miss the
            // notify and sleep forever.
            queued_.notify_all();
        }
        SDL_WaitThread(speaker_, nullptr);
        // Only after the join: until then the speaker may still be inside output_->play.
        output_.reset();
    }

    HRESULT Speak(const char16_t* text, DWORD flags, ULONG* stream_number) override {
        if (text == nullptr) return E_POINTER;
        std::unique_lock lock(mutex_);
        // Purging drops the texts not yet taken; a text the speaker has already taken goes on.
        if ((flags & SPF_PURGEBEFORESPEAK) != 0) texts_.clear();
        texts_.emplace_back(orvek::platform::utf16_to_utf8(text));  // espeak-ng takes UTF-8
        ++queued_count_;
        // Stream numbers run 1, 2, 3 in call order.
        if (stream_number != nullptr) *stream_number = queued_count_;
        queued_.notify_all();
        // A synchronous call returns once the speaker has counted as many texts as have been
        // queued, or once the voice is stopping.
        if ((flags & SPF_ASYNC) == 0) spoken_.wait(lock, [&] { return stopping_ || spoken_count_ >= queued_count_; });
        return S_OK;
    }

private:
    static int SDLCALL speaker_main(void* self) {
        static_cast<Voice*>(self)->speak_queue();
        return 0;
    }

    void speak_queue() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [&] { return stopping_ || !texts_.empty(); });
            if (stopping_) return;
            const std::string text = std::move(texts_.front());
            texts_.pop_front();
            // Synthesis and playback run without mutex_, so Speak can queue more texts meanwhile.
            lock.unlock();
            std::vector<int16_t> samples;
            const int rate = synthesize(text, samples);
            // Empty samples, as when the voice name is refused, play nothing; a stop during
            // synthesis drops the partial audio.
            if (!samples.empty() && !stopping_) output_->play(samples, rate);
            lock.lock();
            ++spoken_count_;
            spoken_.notify_all();
        }
    }

    int synthesize(const std::string& text, std::vector<int16_t>& samples) {
        std::lock_guard lock(espeak_mutex);
        Synthesis synthesis{&samples, &stopping_};
        // Set for each text, because another voice may have changed espeak-ng's voice since.
        if (espeak_SetVoiceByName(name_.c_str()) != EE_OK) return espeak_rate;
        // Plain text: no SSML, no markup, a "%" is a "%".
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &synthesis);
        return espeak_rate;
    }

    std::string name_;
    std::unique_ptr<AudioOutput> output_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable spoken_;
    std::deque<std::string> texts_;
    ULONG queued_count_ = 0;
    ULONG spoken_count_ = 0;
    std::atomic<bool> stopping_{false};
    SDL_Thread* speaker_ = nullptr;
};

}  // namespace

HRESULT create_voice(ISpVoice** voice) {
    *voice = nullptr;
    std::string chosen;
    {
        std::lock_guard lock(espeak_mutex);
        if (!start_espeak()) {
            std::fprintf(stderr, "speech: espeak-ng cannot start\n");
            return E_FAIL;
        }
        for (const std::string& name : voice_candidates()) {
            if (espeak_SetVoiceByName(name.c_str()) == EE_OK) {
                chosen = name;
                break;
            }
        }
        if (chosen.empty()) {
            std::fprintf(stderr, "speech: espeak-ng has no voice \"%s\"\n", voice_candidates().front().c_str());
            return E_FAIL;
        }
    }
    try {
        *voice = new Voice(chosen, open_audio_output());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "speech: the voice cannot start: %s\n", error.what());
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace orvek::speech
