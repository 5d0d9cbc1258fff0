// The recogniser's utterance loop, also the benchmark's bare decoder's:
// frames go into PocketSphinx, whose voice-activity detector cuts
// utterances, and the words of each go to `heard` (noise that decodes to no
// word is no phrase). A keyword search hands a phrase over as soon as it is
// spotted, also in the middle of other speech.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "com.h"

struct ps_decoder_s;

namespace orvek::speech {

class ORVEK_SPEECH_API UtteranceDecoder {
public:
    using Heard = std::function<void(const char* words)>;

    // Starts the first utterance on `decoder`, whose search is set;
    // `spotting` when that search is a keyword search.
    UtteranceDecoder(ps_decoder_s* decoder, bool spotting, Heard heard);
    // Ends the last utterance; what it heard is not handed over.
    ~UtteranceDecoder();
    UtteranceDecoder(const UtteranceDecoder&) = delete;
    UtteranceDecoder& operator=(const UtteranceDecoder&) = delete;

    void feed(const int16_t* samples, size_t count);

private:
    void remember_first(const int16_t* samples, size_t count);
    void utterance_ended();
    void hand_over(const char* words);

    ps_decoder_s* decoder_;
    Heard heard_;
    bool spotting_;
    bool in_utterance_ = false;
    // The first utterance's samples, from a little before its start, while
    // it has not been handed over.
    bool first_pending_;
    std::vector<int16_t> first_audio_;
    std::vector<float> first_means_;  // the normalisation's means before it
};

}  // namespace orvek::speech
