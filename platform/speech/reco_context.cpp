/*
 * Provides the shared recognition context on top of the process's single Recognizer. The context
 * registers itself as a PhraseListener. A phrase delivered while at least one grammar has
 * dictation active, and while the queued interest includes recognition, becomes a RecoResult on a
 * queue. Waiters in WaitForNotifyEvent are woken only when the event interest also includes
 * recognition. GetEvents hands queued results out as recognition events, and each result's
 * reference passes to the caller. Grammars hold a reference to their context and add themselves to
 * its count of active dictations; the first activation starts the recogniser's listening thread.
 * SetNotifyWin32Event must come before WaitForNotifyEvent, and LoadDictation before
 * SetDictationState.
 */
#include "reco_context.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/text/cp1252.h"
#include "recognizer.h"
#include "ref_counted.h"
#include "voice.h"

namespace orvek::speech {

namespace {

// Holds one recognised phrase already converted to UTF-16; each GetText call hands out a fresh
// copy of it.
class RecoResult final : public RefCounted<ISpRecoResult> {
public:
    explicit RecoResult(std::u16string text) : text_(std::move(text)) {}

    // Only the whole phrase can be asked for: first must be 0 or SP_GETWHOLEPHRASE and count must
    // be nonzero. Any other count is accepted and still yields the whole text, and replace is
    // ignored.
    HRESULT GetText(ULONG first, ULONG count, BOOL /*replace*/, char16_t** text, uint8_t* attributes) override {
        if (text == nullptr) return E_POINTER;
        *text = nullptr;
        if (attributes != nullptr) *attributes = 0;
        if (first != SP_GETWHOLEPHRASE && first != 0) return E_INVALIDARG;
        if (count != SP_GETWHOLEPHRASE && count == 0) return E_INVALIDARG;
        // The +1 carries the terminating null; the caller owns the copy and frees it.
        auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text_.size() + 1) * sizeof(char16_t)));
        if (copy == nullptr) return E_OUTOFMEMORY;
        std::memcpy(copy, text_.c_str(), (text_.size() + 1) * sizeof(char16_t));
        *text = copy;
        return S_OK;
    }

private:
    std::u16string text_;
};

class RecoContext;

// Dictation grammar: loaded_ gates SetDictationState, and active_ records whether this grammar is
// counted in the context's active dictations.
class RecoGrammar final : public RefCounted<ISpRecoGrammar> {
public:
    explicit RecoGrammar(RecoContext* context);
    ~RecoGrammar() override;
    HRESULT LoadDictation(const char16_t* topic, SPLOADOPTIONS options) override;
    HRESULT SetDictationState(SPRULESTATE state) override;

private:
    RecoContext* context_;  // holds a reference
    std::mutex mutex_;
    bool loaded_ = false;
    bool active_ = false;
};

class RecoContext final : public RefCounted<ISpRecoContext>, private PhraseListener {
public:
    // Registering here means phrases can arrive on the recogniser's thread before the context
    // reaches its caller; they are dropped while no dictation is active.
    explicit RecoContext(std::shared_ptr<Recognizer> recognizer) : recognizer_(std::move(recognizer)) {
        recognizer_->add_listener(this);
    }

    // The listener is removed first, so no phrase_recognized runs while the queue is emptied; each
    // queued result then gives up the queue's reference.
    ~RecoContext() override {
        recognizer_->remove_listener(this);
        for (ISpRecoResult* result : queued_) result->Release();
        if (voice_ != nullptr) voice_->Release();
    }

    HRESULT GetVoice(ISpVoice** voice) override {
        if (voice == nullptr) return E_POINTER;
        *voice = nullptr;
        std::lock_guard lock(mutex_);
        // The voice is made on the first call and kept for the context's lifetime; each call adds
        // a reference for the caller, so the context's own reference stays.
        if (voice_ == nullptr) {
            const HRESULT made = create_voice(&voice_);
            if (FAILED(made)) return made;
        }
        voice_->AddRef();
        *voice = voice_;
        return S_OK;
    }

    // Only sets a flag, with no OS event behind it; without it WaitForNotifyEvent returns E_FAIL.
    HRESULT SetNotifyWin32Event() override {
        std::lock_guard lock(mutex_);
        notify_ = true;
        return S_OK;
    }

    HRESULT SetInterest(uint64_t interest, uint64_t queued_interest) override {
        // A nonzero mask must carry both check bits, as SPFEI builds them: SPFEI(SPEI_RECOGNITION)
        // sets bits 38, 30 and 33 and passes, while a bare 1 << 38 is rejected. Zero means no
        // interest.
        const auto checked = [](uint64_t mask) { return mask == 0 || (mask & SPFEI_FLAGCHECK) == SPFEI_FLAGCHECK; };
        if (!checked(interest) || !checked(queued_interest)) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        interest_ = interest;
        queued_interest_ = queued_interest;
        return S_OK;
    }

    // Retaining audio is accepted but changes nothing here, and the format arguments are ignored.
    HRESULT SetAudioOptions(SPAUDIOOPTIONS options, const GUID*, const void*) override {
        return options == SPAO_NONE || options == SPAO_RETAIN_AUDIO ? S_OK : E_INVALIDARG;
    }

    // The grammar id is ignored; the new grammar's birth reference goes to the caller, and the
    // grammar takes one on this context.
    HRESULT CreateGrammar(uint64_t, ISpRecoGrammar** grammar) override {
        if (grammar == nullptr) return E_POINTER;
        *grammar = new RecoGrammar(this);
        return S_OK;
    }

    HRESULT GetEvents(ULONG count, SPEVENT* events, ULONG* fetched) override {
        // fetched may be null only when at most one event is asked for.
        if (events == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        std::lock_guard lock(mutex_);
        ULONG taken = 0;
        for (; taken < count && !queued_.empty(); ++taken) {
            SPEVENT& event = events[taken];
            std::memset(&event, 0, sizeof event);
            event.eEventId = SPEI_RECOGNITION;
            event.elParamType = SPET_LPARAM_IS_OBJECT;
            event.lParam = reinterpret_cast<intptr_t>(queued_.front());  // the queue's reference goes with it
            queued_.pop_front();
        }
        if (fetched != nullptr) *fetched = taken;
        // For example, count 3 with two results queued fills two events, sets fetched to 2 and
        // returns S_FALSE; count 0 returns S_OK with nothing taken.
        return taken == count ? S_OK : S_FALSE;
    }

    HRESULT WaitForNotifyEvent(DWORD milliseconds) override {
        std::unique_lock lock(mutex_);
        if (!notify_) return E_FAIL;
        // The predicate also covers spurious wakeups, and a result already queued satisfies it at
        // once.
        const auto ready = [&] { return aborted_ || !queued_.empty(); };
        if (milliseconds == INFINITE) {
            arrived_.wait(lock, ready);
        } else if (!arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds), ready)) {
            return S_FALSE;
        }
        // Abort is checked after waking, so it wins over a queued result.
        return aborted_ ? E_ABORT : S_OK;
    }

    HRESULT AbortWait() override {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        arrived_.notify_all();
        return S_OK;
    }

    // Called by grammars under their own mutex. The counter is atomic because phrase_recognized
    // reads it on the recogniser's thread without the context's lock. start_listening runs on
    // every activation, but only the first call starts the thread.
    void dictation_activated(bool active) {
        if (active) {
            ++active_dictations_;
            recognizer_->start_listening();
        } else {
            --active_dictations_;
        }
    }

private:
    // Runs on the recogniser's thread under its listener lock. The queued-interest bit decides
    // whether the phrase is kept; the interest bit decides only whether waiters are woken.
    void phrase_recognized(const std::string& words) override {
        if (active_dictations_ == 0) return;  // nothing is recognised while dictation is off
        std::lock_guard lock(mutex_);
        if ((queued_interest_ & (1ull << SPEI_RECOGNITION)) == 0) return;
        // The model's dictionary is UTF-8: a word with an accent is more than one byte.
        queued_.push_back(new RecoResult(orvek::platform::utf8_to_utf16(words)));
        if ((interest_ & (1ull << SPEI_RECOGNITION)) != 0) arrived_.notify_all();
    }

    std::shared_ptr<Recognizer> recognizer_;
    std::atomic<int> active_dictations_{0};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<ISpRecoResult*> queued_;  // each holds one reference
    ISpVoice* voice_ = nullptr;
    bool notify_ = false;
    bool aborted_ = false;
    uint64_t interest_ = 0;
    uint64_t queued_interest_ = 0;
};

// The grammar's reference keeps the context alive until the grammar itself is gone, so its
// destructor can still update the count.
RecoGrammar::RecoGrammar(RecoContext* context) : context_(context) { context_->AddRef(); }

RecoGrammar::~RecoGrammar() {
    // A grammar released while active still takes itself out of the count.
    if (active_) context_->dictation_activated(false);
    context_->Release();
}

HRESULT RecoGrammar::LoadDictation(const char16_t* topic, SPLOADOPTIONS) {
    // A null topic and an empty topic both mean general dictation.
    if (topic != nullptr && *topic != u'\0') return E_INVALIDARG;  // only general dictation
    std::lock_guard lock(mutex_);
    loaded_ = true;
    return S_OK;
}

HRESULT RecoGrammar::SetDictationState(SPRULESTATE state) {
    std::lock_guard lock(mutex_);
    // Any state other than SPRS_ACTIVE counts as inactive. Repeating a state changes nothing: two
    // SPRS_ACTIVE calls count once.
    if (!loaded_) return E_FAIL;
    const bool active = state == SPRS_ACTIVE;
    if (active != active_) {
        active_ = active;
        context_->dictation_activated(active);
    }
    return S_OK;
}

}  // namespace

// On failure *context stays null and the acquire result is passed on. The context holds the shared
// recogniser, so the recogniser lives as long as any context does.
HRESULT create_shared_reco_context(ISpRecoContext** context) {
    *context = nullptr;
    std::shared_ptr<Recognizer> recognizer;
    const HRESULT acquired = Recognizer::acquire(recognizer);
    if (FAILED(acquired)) return acquired;
    *context = new RecoContext(std::move(recognizer));
    return S_OK;
}

}  // namespace orvek::speech
