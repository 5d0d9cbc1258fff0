// The module loaded by a host of its own, which does not link the runtime's
// string library and holds COM itself: the paths a script cannot reach.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "module_loader.h"
#include "platform/speech/com.h"

namespace {

const std::set<std::string> kProvided = {"liborvsdl", "mod_orvtext"};

std::unique_ptr<orvek::LoadedModule> load_voice() {
    return orvek::load_module("orvek_voicecom", {MODULE_DIR}, kProvided);
}

int32_t call(orvek::LoadedModule& module, const char* name, int32_t parameter = 0) {
    const FunctionEntry* row = module.function(name);
    EXPECT_NE(row, nullptr) << name;
    return row == nullptr ? -1 : row->entry(nullptr, &parameter);
}

size_t count_entries(const char* folder) {
    size_t count = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (::readdir(dir) != nullptr) ++count;
        ::closedir(dir);
    }
    return count;
}

class VoiceHost : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("ORVEK_SPEECH_INPUT", "/dev/null", 1);  // nobody speaks
        ::setenv("ORVEK_SPEECH_OUTPUT", OUTPUT_FILE, 1);
        ::unsetenv("ORVEK_SPEECH_MODEL");
        ::unsetenv("ORVEK_SPEECH_VOICE");
    }
};

TEST_F(VoiceHost, WithoutTheRuntimeLibraryGetTextGivesZeroAndLowersTheFlag) {
    auto module = load_voice();
    ASSERT_EQ(*module->global("INIT_VOICE"), 1);
    *module->global("VOICE_TEXT_FOUND") = 1;
    EXPECT_EQ(call(*module, "VOICE_GET_TEXT"), 0);
    EXPECT_EQ(*module->global("VOICE_TEXT_FOUND"), 0);
    // The text is the module's own empty one: nothing audible, and still 1.
    EXPECT_EQ(call(*module, "VOICE_SPEAK_TEXT", 12345), 1);
}

TEST_F(VoiceHost, ComInitialisedByTheHostIsBalancedByTheModule) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        auto module = load_voice();  // the module's CoInitialize answers S_FALSE
        EXPECT_EQ(*module->global("INIT_VOICE"), 1);
    }
    // Still initialised once, by the host: a further call answers S_FALSE,
    // and after two uninitialisations the thread starts afresh.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST_F(VoiceHost, UnloadingWhileNobodySpeaksEndsWithinASecond) {
    auto module = load_voice();
    ASSERT_EQ(*module->global("INIT_VOICE"), 1);
    const auto start = std::chrono::steady_clock::now();
    module.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Each vocabulary: free dictation, and a grammar (the variable's value).
class EveryVocabulary : public VoiceHost, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        VoiceHost::SetUp();
        if (*GetParam() != '\0') ::setenv("ORVEK_SPEECH_GRAMMAR", GetParam(), 1);
    }
    void TearDown() override { ::unsetenv("ORVEK_SPEECH_GRAMMAR"); }
};

INSTANTIATE_TEST_SUITE_P(Vocabularies, EveryVocabulary,
                         testing::Values("", "/usr/share/pocketsphinx/test/data/cards/cards.gram"),
                         [](const auto& info) { return *info.param == '\0' ? "Dictation" : "Grammar"; });

TEST_P(EveryVocabulary, LoadingAndUnloadingManyTimesKeepsNothing) {
    // LeakSanitizer checks the memory at exit; threads and descriptors here.
    { auto warm_up = load_voice(); }
    const size_t threads = count_entries("/proc/self/task");
    const size_t descriptors = count_entries("/proc/self/fd");
    for (int i = 0; i < 10; ++i) {
        auto module = load_voice();
        ASSERT_EQ(*module->global("INIT_VOICE"), 1) << "load " << i;
        call(*module, "VOICE_SPEAK_TEXT", 1);
    }
    EXPECT_EQ(count_entries("/proc/self/task"), threads);
    EXPECT_EQ(count_entries("/proc/self/fd"), descriptors);
}

}  // namespace
