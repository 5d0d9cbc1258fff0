// Figures of the voice module on fixtures made by flite:
// - the real-time factor of recognition through the module (audio through a
//   FIFO as fast as it is taken) against PocketSphinx's bare decoder on the
//   same audio with the same settings, measured in the same run;
// - word accuracy over the phrase set;
// - the delay from the end of an utterance, fed at the real rate, to
//   VOICE_TEXT_FOUND rising;
// - how long VOICE_SPEAK_TEXT takes to return;
// - under a sound server (scripts/with-sound), the same delay on the real
//   path: the utterance played with paplay into the "microphone" sink and
//   heard through SDL2's capture device;
// - on people's speech from pocketsphinx-testdata: the word error rate on
//   the LibriVox set as the first audio after loading (through a FIFO and
//   through the sound server) against PocketSphinx's own command-line
//   decoders, pocketsphinx_continuous and pocketsphinx_batch; the "cards"
//   recordings with cards.gram in grammar mode against
//   pocketsphinx_continuous with the same grammar; and keyword mode with
//   "go forward": found in goforward.raw, no false hit over the LibriVox set.
#include <fcntl.h>
#include <pocketsphinx.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "module_loader.h"
#include "platform/speech/recognizer.h"
#include "platform/speech/speech_model.h"
#include "platform/speech/utterance_decoder.h"
#include "platform/speech/vocabulary.h"
#include "platform/speech/wav_format.h"
#include "runtime_services.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = orvek::speech::kRecognizerRate;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<int16_t> read_wav_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    orvek::speech::WavFormat format;
    const auto read_exact = [&](void* buffer, size_t bytes) {
        return static_cast<bool>(in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(bytes)));
    };
    if (!orvek::speech::read_wav_header(read_exact, format)) return {};
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(data.size() / 2);
    std::memcpy(samples.data(), data.data(), samples.size() * 2);
    return samples;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Word errors of `heard` against `said` (edit distance over words).
size_t word_errors(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    std::vector<size_t> previous(heard.size() + 1);
    for (size_t j = 0; j <= heard.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= said.size(); ++i) {
        std::vector<size_t> row(heard.size() + 1);
        row[0] = i;
        for (size_t j = 1; j <= heard.size(); ++j) {
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (said[i - 1] == heard[j - 1] ? 0 : 1)});
        }
        previous = row;
    }
    return previous[heard.size()];
}

double word_accuracy(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    std::string all_said, all_heard;
    for (const auto& phrase : said) all_said += phrase + " ";
    for (const auto& phrase : heard) all_heard += phrase + " ";
    const auto said_words = words_of(all_said);
    const size_t errors = word_errors(said_words, words_of(all_heard));
    return 100.0 * (static_cast<double>(said_words.size()) - static_cast<double>(errors)) /
           static_cast<double>(said_words.size());
}

// PocketSphinx alone, with the recogniser's settings and utterance loop.
double bare_decoder_seconds(const std::vector<int16_t>& audio, std::vector<std::string>& heard) {
    const auto model = orvek::speech::find_speech_model(orvek::speech::speech_model_folder());
    cmd_ln_t* config = orvek::speech::recognizer_config(*model);
    ps_decoder_t* decoder = ps_init(config);
    std::string error;
    orvek::speech::load_vocabulary(decoder, {orvek::speech::VocabularyKind::dictation, "", model->language_model},
                                   error);
    const auto start = Clock::now();
    {
        orvek::speech::UtteranceDecoder utterances(decoder, false,
                                                   [&](const char* words) { heard.push_back(words); });
        for (size_t at = 0; at < audio.size(); at += orvek::speech::kFrameSamples) {
            utterances.feed(audio.data() + at, std::min(orvek::speech::kFrameSamples, audio.size() - at));
        }
    }
    const double elapsed = seconds_since(start);
    ps_free(decoder);
    cmd_ln_free_r(config);
    return elapsed;
}

struct Voice {
    std::unique_ptr<orvek::LoadedModule> module;
    int32_t* found = nullptr;

    std::string get_text() {
        const StringId id = module->function("VOICE_GET_TEXT")->entry(nullptr, nullptr);
        std::string text = string_get(id);
        string_discard(id);
        return text;
    }
};

Voice load_voice() {
    Voice voice;
    voice.module = orvek::load_module("orvek_voicecom", {MODULE_DIR}, {"liborvsdl", "mod_orvtext"});
    if (voice.module == nullptr || *voice.module->global("INIT_VOICE") != 1) {
        std::fprintf(stderr, "voice bench: speech setup failed\n");
        std::exit(1);
    }
    voice.found = voice.module->global("VOICE_TEXT_FOUND");
    return voice;
}

struct Heard {
    std::string text;
    double at;  // seconds from the first sample written
};

// Writes `audio` into the FIFO the module listens to, at the real rate when
// `paced`, else as fast as the module takes it, and collects the phrases
// until `expected` are heard or 5 s pass without one (30 s before the first:
// a first utterance of several seconds is decoded twice).
std::vector<Heard> through_module(Voice& voice, int fifo, const std::vector<int16_t>& audio, bool paced,
                                  size_t expected) {
    std::vector<Heard> heard;
    const auto start = Clock::now();
    std::thread writer([&] {
        const size_t chunk = orvek::speech::kFrameSamples;
        for (size_t at = 0; at < audio.size(); at += chunk) {
            const size_t count = std::min(chunk, audio.size() - at);
            if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(at * 1000000 / kRate));
            const char* bytes = reinterpret_cast<const char*>(audio.data() + at);
            for (size_t left = count * 2; left > 0;) {
                const ssize_t written = ::write(fifo, bytes, left);
                if (written <= 0) return;
                bytes += written;
                left -= static_cast<size_t>(written);
            }
        }
    });
    auto last = Clock::now();
    const auto quiet_for = [&] { return Clock::now() - last < std::chrono::seconds(heard.empty() ? 30 : 5); };
    while (heard.size() < expected && quiet_for()) {
        if (std::atomic_ref<int32_t>(*voice.found).load() == 1) {
            const double at = seconds_since(start);
            heard.push_back({voice.get_text(), at});
            last = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    return heard;
}

std::string make_fixtures() {
    char folder[] = "/tmp/voice_bench_XXXXXX";
    if (::mkdtemp(folder) == nullptr) return {};
    const std::string command = std::string(MAKE_FIXTURES) + " " + PHRASES + " " + folder;
    if (std::system(command.c_str()) != 0) return {};
    return folder;
}

const std::string kTestData = "/usr/share/pocketsphinx/test/data";

// The words of a PocketSphinx transcript or hypothesis file, "(id ...)" left out.
std::vector<std::string> words_of_file(const std::string& path) {
    std::vector<std::string> all;
    for (std::string line : read_lines(path)) {
        line = line.substr(0, line.find('('));
        for (const auto& word : words_of(line)) {
            if (word != "<s>" && word != "</s>") all.push_back(word);
        }
    }
    return all;
}

std::string command_output(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
        ::pclose(pipe);
    }
    return output;
}

double error_rate(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    return 100.0 * static_cast<double>(word_errors(said, heard)) / static_cast<double>(said.size());
}

std::vector<std::string> words_heard(const std::vector<Heard>& phrases) {
    std::string all;
    for (const auto& phrase : phrases) all += phrase.text + " ";
    return words_of(all);
}

// PocketSphinx's command-line decoders with the model the module uses.
std::string model_arguments() {
    const auto model = orvek::speech::find_speech_model(orvek::speech::speech_model_folder());
    return " -hmm " + model->acoustic_model + " -dict " + model->dictionary;
}

std::vector<std::string> bare_continuous(const std::string& wav, const std::string& search) {
    return words_of(command_output("pocketsphinx_continuous -infile " + wav + model_arguments() + " " + search +
                                   " 2>/dev/null"));
}

std::vector<std::string> bare_batch(const std::string& folder, const std::string& hypotheses) {
    const auto model = orvek::speech::find_speech_model(orvek::speech::speech_model_folder());
    command_output("pocketsphinx_batch -adcin yes -cepdir " + folder + " -cepext .wav -ctl " + folder +
                   "/fileids -hyp " + hypotheses + model_arguments() + " -lm " + model->language_model +
                   " >/dev/null 2>&1");
    return words_of_file(hypotheses);
}

// A fresh load of the module hears `wav` through the FIFO as fast as it
// takes it; the phrases until 5 s pass without one.
std::vector<Heard> fresh_module_hears(int fifo, const std::string& wav) {
    Voice voice = load_voice();
    return through_module(voice, fifo, read_wav_samples(wav), false, SIZE_MAX);
}

// A fresh load of the module, with no ORVEK_SPEECH_INPUT, hears `wav` played
// into the sound server's "microphone" sink.
std::vector<Heard> fresh_module_hears_sound(const std::string& wav) {
    Voice voice = load_voice();
    std::vector<Heard> heard;
    std::atomic<bool> playing{true};
    std::thread player([&] {
        std::system(("paplay --device=microphone " + wav).c_str());
        playing = false;
    });
    auto last = Clock::now();
    while (playing || Clock::now() - last < std::chrono::seconds(5)) {
        if (std::atomic_ref<int32_t>(*voice.found).load() == 1) {
            heard.push_back({voice.get_text(), 0});
            last = Clock::now();
        }
        if (playing) last = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    player.join();
    return heard;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string fixtures = make_fixtures();
    if (fixtures.empty()) {
        std::fprintf(stderr, "voice bench: cannot make the fixtures (flite, sox)\n");
        return 1;
    }
    const std::string fifo_path = fixtures + "/input.fifo";
    ::mkfifo(fifo_path.c_str(), 0600);
    // Read and write: the descriptor keeps the FIFO open between the runs.
    const int fifo = ::open(fifo_path.c_str(), O_RDWR);
    ::setenv("ORVEK_SPEECH_INPUT", fifo_path.c_str(), 1);
    ::setenv("ORVEK_SPEECH_OUTPUT", (fixtures + "/spoken.wav").c_str(), 1);

    // People's speech, each set as the first audio after a load.
    const std::string librivox = fixtures + "/librivox.wav";
    const auto librivox_said = words_of_file(kTestData + "/librivox/transcription");
    const double librivox_module = error_rate(librivox_said, words_heard(fresh_module_hears(fifo, librivox)));
    const double librivox_continuous = error_rate(librivox_said, bare_continuous(librivox, "-lm " +
        orvek::speech::find_speech_model(orvek::speech::speech_model_folder())->language_model));
    const double librivox_batch =
        error_rate(librivox_said, bare_batch(kTestData + "/librivox", fixtures + "/batch.hyp"));
    std::printf("LibriVox set (5 read sentences, %zu words, 1 s pause after each), word error rate:\n",
                librivox_said.size());
    std::printf("  module through ORVEK_SPEECH_INPUT: %.1f %%\n", librivox_module);
    std::printf("  pocketsphinx_continuous: %.1f %%, pocketsphinx_batch (each sentence alone): %.1f %%\n",
                librivox_continuous, librivox_batch);
    std::printf("  ratio module / batch: %.2f (target at most 1.0)\n", librivox_module / librivox_batch);

    const std::string cards_grammar = kTestData + "/cards/cards.gram";
    const auto cards_said = words_of_file(kTestData + "/cards/cards.transcription");
    ::setenv("ORVEK_SPEECH_GRAMMAR", cards_grammar.c_str(), 1);
    const double cards_module =
        error_rate(cards_said, words_heard(fresh_module_hears(fifo, fixtures + "/cards.wav")));
    ::unsetenv("ORVEK_SPEECH_GRAMMAR");
    const double cards_bare =
        error_rate(cards_said, bare_continuous(fixtures + "/cards.wav", "-jsgf " + cards_grammar));
    std::printf("cards with cards.gram (%zu words), word error rate: module %.1f %%, pocketsphinx_continuous %.1f %% "
                "(target at most 5 %%)\n", cards_said.size(), cards_module, cards_bare);

    ::setenv("ORVEK_SPEECH_KEYWORDS", KEYPHRASES, 1);
    const auto spotted = fresh_module_hears(fifo, fixtures + "/sentence_then_go_forward.wav");
    const auto false_hits = fresh_module_hears(fifo, librivox);
    ::unsetenv("ORVEK_SPEECH_KEYWORDS");
    std::printf("keyword mode, \"go forward\": after a read sentence, heard %zu phrase(s), first \"%s\"; "
                "over the LibriVox set %zu false hit(s) (target 0)\n",
                spotted.size(), spotted.empty() ? "" : spotted.front().text.c_str(), false_hits.size());

    Voice voice = load_voice();

    // Real-time factor on the 20 s fixture, then the bare decoder on it.
    const auto audio_20s = read_wav_samples(fixtures + "/speech_20s.wav");
    std::vector<double> speech_ends;
    std::vector<std::string> said_20s;
    for (const auto& line : read_lines(fixtures + "/speech_20s.txt")) {
        const size_t space = line.find(' ');
        speech_ends.push_back(std::stod(line.substr(0, space)));
        said_20s.push_back(line.substr(space + 1));
    }
    // Best of three runs each, on a machine that others share.
    std::vector<std::string> bare_heard;
    double bare = 1e9;
    for (int run = 0; run < 3; ++run) {
        bare_heard.clear();
        bare = std::min(bare, bare_decoder_seconds(audio_20s, bare_heard));
    }
    std::vector<Heard> heard_20s;
    double module_time = 1e9;
    for (int run = 0; run < 3; ++run) {
        heard_20s = through_module(voice, fifo, audio_20s, false, said_20s.size());
        if (heard_20s.size() == said_20s.size()) module_time = std::min(module_time, heard_20s.back().at);
    }
    const double audio_seconds = static_cast<double>(audio_20s.size()) / kRate;
    // The module's time runs up to its last phrase, whose speech ends at a known second.
    const double module_audio = module_time < 1e9 ? speech_ends.back() : 0;
    // The bare decoder reads all 20 s; scale to the same audio.
    const double bare_rtf = bare / audio_seconds;
    const double module_rtf = module_audio > 0 ? module_time / module_audio : 0;
    std::printf("20 s fixture, %zu phrases\n", said_20s.size());
    std::printf("  module:       %zu phrases heard, real-time factor %.3f\n", heard_20s.size(), module_rtf);
    std::printf("  bare decoder: %zu phrases heard, real-time factor %.3f\n", bare_heard.size(), bare_rtf);
    std::printf("  ratio module / bare: %.2f (target at most 1.2; module at most 0.3)\n", module_rtf / bare_rtf);

    // Word accuracy over the whole phrase set.
    const auto said_set = read_lines(PHRASES);
    std::vector<std::string> heard_set;
    for (const auto& phrase : through_module(voice, fifo, read_wav_samples(fixtures + "/phrase_set.wav"), false,
                                             said_set.size())) {
        heard_set.push_back(phrase.text);
    }
    std::printf("phrase set: %zu phrases said, %zu heard, word accuracy %.1f %% (target at least 80 %%)\n",
                said_set.size(), heard_set.size(), word_accuracy(said_set, heard_set));

    // End of utterance to the flag, at the real rate.
    const auto good_morning = read_wav_samples(fixtures + "/good_morning.wav");
    const double speech_end = [&] {
        size_t last = 0;
        for (size_t i = 0; i < good_morning.size(); ++i) {
            if (std::abs(good_morning[i]) > 327) last = i;  // 1 % of full scale
        }
        return static_cast<double>(last + 1) / kRate;
    }();
    std::vector<double> delays;
    for (int round = 0; round < 5; ++round) {
        const auto heard = through_module(voice, fifo, good_morning, true, 1);
        if (!heard.empty()) delays.push_back(heard.front().at - speech_end);
    }
    if (delays.empty()) {
        std::printf("end of utterance to VOICE_TEXT_FOUND: nothing heard\n");
    } else {
        std::printf("end of utterance to VOICE_TEXT_FOUND (file path, %zu runs): median %.3f s, max %.3f s "
                    "(target within 0.6 s)\n",
                    delays.size(), median(delays), *std::max_element(delays.begin(), delays.end()));
    }

    // VOICE_SPEAK_TEXT's return.
    std::vector<double> returns;
    for (int i = 0; i < 50; ++i) {
        int32_t slot = string_new("Good morning");
        string_use(slot);  // the use the call gives up
        const auto start = Clock::now();
        voice.module->function("VOICE_SPEAK_TEXT")->entry(nullptr, &slot);
        returns.push_back(seconds_since(start) * 1000);
    }
    std::printf("VOICE_SPEAK_TEXT returns in: median %.3f ms, max %.3f ms (target under 1 ms)\n", median(returns),
                *std::max_element(returns.begin(), returns.end()));

    voice.module.reset();
    ::close(fifo);

    if (std::getenv("PULSE_SERVER") != nullptr) {
        ::unsetenv("ORVEK_SPEECH_INPUT");
        const double librivox_sound = error_rate(librivox_said, words_heard(fresh_module_hears_sound(librivox)));
        std::printf("LibriVox set through the sound server: module %.1f %% (through ORVEK_SPEECH_INPUT %.1f %%, "
                    "pocketsphinx_batch %.1f %%)\n", librivox_sound, librivox_module, librivox_batch);
        Voice heard_voice = load_voice();
        const double duration = static_cast<double>(good_morning.size()) / kRate;
        const std::string play = "paplay --device=microphone " + fixtures + "/good_morning.wav";
        std::vector<double> real_delays;
        for (int round = 0; round < 5; ++round) {
            Clock::time_point played;
            std::thread player([&] {
                if (std::system(play.c_str()) == 0) played = Clock::now();
            });
            Clock::time_point raised;
            const auto start = Clock::now();
            while (Clock::now() - start < std::chrono::seconds(10)) {
                if (std::atomic_ref<int32_t>(*heard_voice.found).load() == 1) {
                    raised = Clock::now();
                    heard_voice.get_text();
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            player.join();
            // paplay returns once its stream has drained: the speech ended
            // the fixture's quiet end before that.
            if (raised != Clock::time_point{} && played != Clock::time_point{}) {
                const auto speech_ended = played - std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(duration - speech_end));
                real_delays.push_back(std::chrono::duration<double>(raised - speech_ended).count());
            }
        }
        if (real_delays.empty()) {
            std::printf("end of utterance to VOICE_TEXT_FOUND (sound server): nothing heard\n");
        } else {
            std::printf("end of utterance to VOICE_TEXT_FOUND (sound server, %zu runs): median %.3f s, max %.3f s "
                        "(file path: median %.3f s)\n",
                        real_delays.size(), median(real_delays),
                        *std::max_element(real_delays.begin(), real_delays.end()),
                        delays.empty() ? 0.0 : median(delays));
        }
    } else {
        std::printf("end of utterance to VOICE_TEXT_FOUND (sound server): not measured, no PULSE_SERVER "
                    "(run under scripts/with-sound)\n");
    }
    std::filesystem::remove_all(fixtures);
    return 0;
}
