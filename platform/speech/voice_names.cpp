/*
 * Builds the list of espeak-ng voice names to try, from ORVEK_SPEECH_VOICE or else from the locale
 * variables.
 */
#include <cctype>
#include <cstdlib>

#include "voice.h"

namespace orvek::speech {

namespace {

// The first locale variable that is set, as setlocale would choose for messages.
std::string user_locale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

std::vector<std::string> voice_candidates() {
    const char* configured = std::getenv("ORVEK_SPEECH_VOICE");
    // A configured name gets no fallback: if espeak-ng lacks it, no voice is made.
    if (configured != nullptr && *configured != '\0') return {configured};

    std::vector<std::string> names;
    std::string locale = user_locale();
    locale = locale.substr(0, locale.find_first_of(".@"));  // "es_ES.UTF-8@euro" -> "es_ES"
    // C and POSIX name no language, so only English is tried.
    if (!locale.empty() && locale != "C" && locale != "POSIX") {
        std::string name;
        // "pt_BR" becomes "pt-br", so the list is "pt-br", "pt", "en".
        for (char c : locale) name += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
        const size_t dash = name.find('-');
        if (dash != std::string::npos) names.push_back(name.substr(0, dash));
    }
    names.push_back("en");
    return names;
}

}  // namespace orvek::speech
