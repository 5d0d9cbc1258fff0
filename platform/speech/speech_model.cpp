/*
 * Chooses the three files of a recogniser model from a folder. The folder comes from
 * ORVEK_SPEECH_MODEL or the default. Entries are visited in sorted path order, and the first match
 * fills each slot. A word language model is used ahead of a phone model. The result is nothing
 * unless all three parts are found.
 */
#include "speech_model.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace orvek::speech {

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_language_model(const std::string& name) {
    // Suffixes are case-sensitive: "x.lm.bin" matches, but "x.LM" does not.
    return ends_with(name, ".lm.bin") || ends_with(name, ".lm") || ends_with(name, ".lm.DMP");
}

}  // namespace

std::string speech_model_folder() {
    const char* configured = std::getenv("ORVEK_SPEECH_MODEL");
    // An empty variable counts as unset.
    return configured != nullptr && *configured != '\0' ? configured : kDefaultModelFolder;
}

std::optional<SpeechModel> find_speech_model(const std::string& folder) {
    std::error_code error;
    // The error_code overloads turn filesystem errors into false or an empty listing instead of
    // throwing.
    if (!fs::is_directory(folder, error)) return std::nullopt;
    SpeechModel model;
    // A folder that holds "mdef" itself wins over any sub-folder.
    if (fs::is_regular_file(fs::path(folder) / "mdef", error)) model.acoustic_model = folder;
    // Sorted, so that the choice does not depend on the directory's order.
    std::set<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.insert(entry.path());
    std::string phone_model;
    for (const fs::path& path : entries) {
        const std::string name = path.filename().string();
        if (model.acoustic_model.empty() && fs::is_regular_file(path / "mdef", error)) {
            model.acoustic_model = path.string();
        } else if (fs::is_regular_file(path, error) && is_language_model(name)) {
            // A name containing "-phone." fills the phone slot; every other language model fills
            // the word slot.
            std::string& slot = name.find("-phone.") != std::string::npos ? phone_model : model.language_model;
            if (slot.empty()) slot = path.string();
        } else if (fs::is_regular_file(path, error) && ends_with(name, ".dict") && model.dictionary.empty()) {
            model.dictionary = path.string();
        }
    }
    // The phone model is used only when no word model was found.
    if (model.language_model.empty()) model.language_model = phone_model;
    if (model.acoustic_model.empty() || model.language_model.empty() || model.dictionary.empty()) return std::nullopt;
    return model;
}

}  // namespace orvek::speech
