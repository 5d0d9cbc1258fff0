#include "utterance_decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>

#include <string>

#include "audio_input.h"

namespace orvek::speech {

namespace {

// Kept before an utterance's start: the detector reports speech 0.1 s after
// it began and decodes from 0.2 s before that.
constexpr size_t kLeadInSamples = kRecognizerRate / 2;
// A first utterance longer than this is handed over as first heard.
constexpr size_t kLongestRedecode = 30 * kRecognizerRate;

}  // namespace

UtteranceDecoder::UtteranceDecoder(ps_decoder_s* decoder, bool spotting, Heard heard)
    : decoder_(decoder), heard_(std::move(heard)), spotting_(spotting), first_pending_(!spotting) {
    cmn_t* normalisation = ps_get_feat(decoder_)->cmn_struct;
    first_means_.resize(static_cast<size_t>(normalisation->veclen));
    cmn_live_get(normalisation, first_means_.data());
    ps_start_utt(decoder_);
}

UtteranceDecoder::~UtteranceDecoder() { ps_end_utt(decoder_); }

void UtteranceDecoder::feed(const int16_t* samples, size_t count) {
    ps_process_raw(decoder_, samples, count, FALSE, FALSE);
    if (first_pending_) remember_first(samples, count);
    const bool speech = ps_get_in_speech(decoder_) != 0;
    if (spotting_) {
        const char* words = ps_get_hyp(decoder_, nullptr);
        if (words != nullptr && *words != '\0') {
            const std::string spotted = words;
            ps_end_utt(decoder_);
            ps_start_utt(decoder_);
            in_utterance_ = false;
            hand_over(spotted.c_str());
            return;
        }
    }
    if (speech && !in_utterance_) in_utterance_ = true;
    if (!speech && in_utterance_) utterance_ended();
}

void UtteranceDecoder::remember_first(const int16_t* samples, size_t count) {
    first_audio_.insert(first_audio_.end(), samples, samples + count);
    if (!in_utterance_ && first_audio_.size() > kLeadInSamples) {
        first_audio_.erase(first_audio_.begin(), first_audio_.end() - kLeadInSamples);
    }
    if (first_audio_.size() > kLongestRedecode) {
        first_pending_ = false;
        first_audio_ = {};
    }
}

void UtteranceDecoder::utterance_ended() {
    in_utterance_ = false;
    ps_end_utt(decoder_);
    if (first_pending_) {
        // Until the first utterance has ended, the cepstral mean
        // normalisation starts from the model's own values, which a quiet or
        // loud microphone is far from ("open the main menu" at -30 dB came
        // out as "what men the it"). Decode that utterance again with the
        // level it has shown. Only the level (the first coefficient): the
        // other means of one short utterance follow its sounds more than
        // the microphone, and with all of them "good morning" came out as
        // "the mining".
        first_pending_ = false;
        cmn_t* normalisation = ps_get_feat(decoder_)->cmn_struct;
        std::vector<mfcc_t> settled(static_cast<size_t>(normalisation->veclen));
        cmn_live_get(normalisation, settled.data());
        first_means_[0] = settled[0];
        cmn_live_set(normalisation, first_means_.data());
        ps_start_utt(decoder_);
        ps_process_raw(decoder_, first_audio_.data(), first_audio_.size(), FALSE, FALSE);
        ps_end_utt(decoder_);
        first_audio_ = {};
    }
    const char* words = ps_get_hyp(decoder_, nullptr);
    const std::string heard = words != nullptr ? words : "";
    ps_start_utt(decoder_);
    hand_over(heard.c_str());
}

void UtteranceDecoder::hand_over(const char* words) {
    if (*words != '\0') heard_(words);
}

}  // namespace orvek::speech
