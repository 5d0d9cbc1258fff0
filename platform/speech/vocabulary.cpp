/*
 * Chooses from the environment which search the PocketSphinx decoder runs, and loads it:
 * chosen_vocabulary picks dictation, a JSGF grammar or a keyphrase list, and load_vocabulary makes
 * it the decoder's search. Grammar and keyphrase files are first read here, so that a missing,
 * unreadable or blank file is reported in plain words. Each keyphrase line is checked against the
 * dictionary before the library sees it. A failure becomes one error line naming the variable, the
 * file and the reason.
 */
#include "vocabulary.h"

#include <fcntl.h>
#include <pocketsphinx.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine_log.h"

namespace orvek::speech {

namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The whole file, or nullopt with the reason.
std::optional<std::string> read_text(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
    // errno is saved before close, which may change it.
    const int read_error = errno;
    ::close(fd);
    if (got < 0) {
        reason = std::string("cannot be read: ") + std::strerror(read_error);
        return std::nullopt;
    }
    // A file of only blanks and line ends counts as empty.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        reason = "the file is empty";
        return std::nullopt;
    }
    return text;
}

std::string trimmed(const std::string& text) {
    // No "\n" here: getline has already removed it.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool in_dictionary(ps_decoder_s* decoder, const std::string& word) {
    char* phones = ps_lookup_word(decoder, word.c_str());
    const bool known = phones != nullptr;
    // The pronunciation string is the caller's to free; null means the word is unknown.
    std::free(phones);
    return known;
}

// Each line of the list, as the library will read it: a phrase whose words
// the dictionary has, then an optional /threshold/. The library itself skips
// a line it cannot use and goes on, which would leave a command that is
// never heard.
bool keyphrases_usable(ps_decoder_s* decoder, const std::string& text, std::string& reason) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are counted too, so the number is the file's line number.
        ++number;
        line = trimmed(line);
        if (line.empty()) continue;
        std::string phrase = line;
        std::string threshold;
        if (const size_t open = line.find('/'); open != std::string::npos) {
            const size_t close = line.find('/', open + 1);
            threshold = close == std::string::npos ? "" : trimmed(line.substr(open + 1, close - open - 1));
            char* end = nullptr;
            const double value = threshold.empty() ? 0 : std::strtod(threshold.c_str(), &end);
            // "go home /1e-20/" passes: the second slash ends the line, "1e-20" parses whole and
            // is above 0, and the phrase becomes "go home". "go home /1e-20" (no closing slash),
            // "/abc/" and "/0/" fail; !(value > 0) also rejects NaN.
            if (close != line.size() - 1 || threshold.empty() || *end != '\0' || !(value > 0)) {
                reason = "line " + std::to_string(number) + ": \"" + line +
                         "\" is not a phrase followed by an optional /threshold/";
                return false;
            }
            phrase = trimmed(line.substr(0, open));
        }
        std::istringstream words(phrase);
        size_t count = 0;
        for (std::string word; words >> word; ++count) {
            if (!in_dictionary(decoder, word)) {
                reason = "line " + std::to_string(number) + ": the dictionary has no word \"" + word + "\"";
                return false;
            }
        }
        // Catches a threshold with nothing before it, as in "/1e-5/".
        if (count == 0) {
            reason = "line " + std::to_string(number) + ": \"" + line + "\" has a threshold but no phrase";
            return false;
        }
    }
    return true;
}

bool load_search(ps_decoder_s* decoder, const Vocabulary& vocabulary, std::string& reason) {
    switch (vocabulary.kind) {
        case VocabularyKind::dictation:
            // Dictation does not read the file, so a failure here leaves reason empty for the
            // engine's own text.
            return ps_set_lm_file(decoder, "dictation", vocabulary.path.c_str()) == 0 &&
                   ps_set_search(decoder, "dictation") == 0;
        case VocabularyKind::grammar:
            // The file is read first so that a missing or empty one gets a plain reason.
            return read_text(vocabulary.path, reason) &&
                   ps_set_jsgf_file(decoder, "grammar", vocabulary.path.c_str()) == 0 &&
                   ps_set_search(decoder, "grammar") == 0;
        case VocabularyKind::keywords: {
            const std::optional<std::string> text = read_text(vocabulary.path, reason);
            // Short-circuit order: the decoder is touched only after the whole list passes.
            return text && keyphrases_usable(decoder, *text, reason) &&
                   ps_set_kws(decoder, "keywords", vocabulary.path.c_str()) == 0 &&
                   ps_set_search(decoder, "keywords") == 0;
        }
    }
    return false;
}

}  // namespace

std::optional<Vocabulary> chosen_vocabulary(const SpeechModel& model, std::string& error) {
    const char* grammar = setting("ORVEK_SPEECH_GRAMMAR");
    const char* keywords = setting("ORVEK_SPEECH_KEYWORDS");
    if (grammar != nullptr && keywords != nullptr) {
        error = std::string("ORVEK_SPEECH_GRAMMAR (") + grammar + ") and ORVEK_SPEECH_KEYWORDS (" + keywords +
                ") are both set; a recogniser listens for one of them";
        return std::nullopt;
    }
    // Grammar or keywords, never both; otherwise dictation over the model's language model, with
    // no variable to name.
    if (grammar != nullptr) return Vocabulary{VocabularyKind::grammar, "ORVEK_SPEECH_GRAMMAR", grammar};
    if (keywords != nullptr) return Vocabulary{VocabularyKind::keywords, "ORVEK_SPEECH_KEYWORDS", keywords};
    return Vocabulary{VocabularyKind::dictation, "", model.language_model};
}

bool load_vocabulary(ps_decoder_s* decoder, const Vocabulary& vocabulary, std::string& error) {
    // Its text is dropped, so what is taken after a failure belongs to this load.
    take_engine_error();
    std::string reason;
    if (load_search(decoder, vocabulary, reason)) return true;
    // Reasons in order of precedence: the file checks here, then the engine's text, then a generic
    // one.
    if (reason.empty()) reason = take_engine_error();
    if (reason.empty()) reason = "cannot be loaded";
    const std::string subject = vocabulary.variable.empty() ? "the language model" : vocabulary.variable;
    error = subject + ": " + vocabulary.path + ": " + reason;
    return false;
}

}  // namespace orvek::speech
