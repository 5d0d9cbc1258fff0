/*
 * Exercises orvek::load_module against modules built into TEST_MODULE_DIR: one with only a
 * function table, one with every hook and a globals table, and five broken ones that must fail.
 * Every load searches a directory that does not exist before the module directory, and offers the
 * same two provided modules. After a failed load, or once a loaded module is destroyed, dlopen
 * with RTLD_NOLOAD checks that the shared object is no longer mapped.
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "module_loader.h"

namespace {

// The modules the runner offers; a dependency outside this set fails the load, as the
// unknown_dependency case expects.
const std::set<std::string> kProvided = {"liborvsdl", "mod_orvtext"};
// The first directory never exists, so each load also passes over a directory without the file;
// the 'absent' message lists both in this order.
const std::vector<std::string> kDirs = {"/nonexistent", TEST_MODULE_DIR};

std::unique_ptr<orvek::LoadedModule> load(const std::string& name) {
    return orvek::load_module(name, kDirs, kProvided);
}

bool library_is_loaded(const std::string& name) {
    const std::string path = std::string(TEST_MODULE_DIR) + "/" + name + ".so";
    // RTLD_NOLOAD maps nothing new: it returns a handle only for an object already loaded, and the
    // dlclose below drops the reference that handle added.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}

TEST(Loader, ModuleWithOnlyAFunctionTableWorks) {
    auto module = load("minimal_module");
    ASSERT_EQ(module->functions().size(), 6u);
    const FunctionEntry* add = module->function("ADD");
    ASSERT_NE(add, nullptr);
    const int32_t slots[] = {40, 2};
    // The entry reads its arguments from the slot array, so slots 40 and 2 give 42; the instance
    // argument goes unused.
    EXPECT_EQ(add->entry(nullptr, slots), 42);
    EXPECT_EQ(module->function("NOTHING")->entry(nullptr, nullptr), 12345) << "no slot is read";
    EXPECT_EQ(module->function("MISSING"), nullptr);
    // A module without a globals declaration answers every global lookup with nullptr.
    EXPECT_EQ(module->global("ANY"), nullptr);
}

TEST(Loader, HooksRunInOrderAroundGlobalsAndAThreadWritesDuringFinalize) {
    // mkstemp replaces the X characters in place, so log_path then names the created file that the
    // module's hooks append to.
    char log_path[] = "/tmp/hooked_module_logXXXXXX";
    const int fd = ::mkstemp(log_path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ::setenv("HOOKED_MODULE_LOG", log_path, 1);
    {
        // The inner scope destroys the module before the log is read, so the finalize hook has run
        // and the library should be unmapped.
        auto module = load("hooked_module");
        ASSERT_NE(module->global("STARTED"), nullptr);
        EXPECT_EQ(*module->global("STARTED"), 1) << "initialise ran after the fixups were written";
        EXPECT_EQ(*module->global("LEVEL"), -7);
        EXPECT_EQ(*module->global("LAST_WORDS"), 0);
        *module->global("LEVEL") = 5;
        EXPECT_EQ(module->function("LEVEL_NOW")->entry(nullptr, nullptr), 5) << "the module reads through its fixup row";
    }
    ::unsetenv("HOOKED_MODULE_LOG");
    std::ifstream log(log_path);
    std::stringstream text;
    text << log.rdbuf();
    std::remove(log_path);
    // Initialize saw its fixups set and LEVEL at its declared -7; finalize saw the worker thread's
    // 99, written after the stop flag was raised.
    EXPECT_EQ(text.str(), "initialize fixed_up=1 level=-7\nfinalize last_words=99\n");
    EXPECT_FALSE(library_is_loaded("hooked_module"));
}

struct MalformedCase {
    const char* module;
    const char* message;
};

class MalformedModule : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedModule, FailsWithOneMessageAndLeavesNothingLoaded) {
    const MalformedCase& c = GetParam();
    try {
        load(c.module);
        // Reached only if load returned; the returned module is destroyed at once, and the library
        // check below still runs.
        FAIL() << c.module << " loaded";
    } catch (const orvek::ModuleLoadError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_FALSE(library_is_loaded(c.module));
}

// The name generator uses each case's module name, so a failure is reported under that module.
INSTANTIATE_TEST_SUITE_P(
    Loader, MalformedModule,
    testing::Values(
        MalformedCase{"no_table", "cannot load module 'no_table': it exports no no_table_functions_exports"},
        MalformedCase{"bad_globals",
                      "cannot load module 'bad_globals': globals declaration line 2: expected \"; \\n\""},
        MalformedCase{"globals_without_fixup",
                      "cannot load module 'globals_without_fixup': it exports globals_without_fixup_globals_def "
                      "without globals_without_fixup_globals_fixup"},
        MalformedCase{"unknown_dependency",
                      "cannot load module 'unknown_dependency': it needs module 'libnothere', which the runner "
                      "does not provide"},
        MalformedCase{"absent",
                      "cannot load module 'absent': absent.so not found in /nonexistent, " TEST_MODULE_DIR}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.module); });

}  // namespace
