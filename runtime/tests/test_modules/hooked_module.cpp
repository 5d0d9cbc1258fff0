// A module with every optional export. Its hooks log what they see to the
// file named by HOOKED_MODULE_LOG, so that a test can check the order of the
// loader's steps after the module is gone.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "global_access.h"
#include "module_descriptor.h"

namespace {

std::thread worker;
std::atomic<bool> stop_worker{false};

void log_line(const char* format, int a = 0, int b = 0) {
    const char* path = std::getenv("HOOKED_MODULE_LOG");
    if (path == nullptr) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, format, a, b);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

}  // namespace

ORVEK_GLOBALS_DEF(hooked_module) = "INT STARTED = 0; \nINT LEVEL = -7; \nINT LAST_WORDS = 0; \n";

ORVEK_GLOBALS_FIXUP(hooked_module) = {
    {"STARTED", nullptr, -1, -1},
    {"LEVEL", nullptr, -1, -1},
    {"LAST_WORDS", nullptr, -1, -1},
    ORVEK_FIXUP_END,
};

ORVEK_MODULES_DEPENDENCY(hooked_module) = {"liborvsdl", "mod_orvtext", nullptr};

namespace {

int32_t level(Instance, const int32_t*) { return orvek::global_load(hooked_module_globals_fixup[1]); }

}  // namespace

ORVEK_FUNCTIONS_EXPORTS(hooked_module) = {
    {"LEVEL_NOW", "", orvek::kReturnInteger, level},
    ORVEK_FUNCTIONS_END,
};

ORVEK_MODULE_INITIALIZE(hooked_module) {
    const bool fixed_up = hooked_module_globals_fixup[0].address != nullptr &&
                          hooked_module_globals_fixup[1].address != nullptr &&
                          hooked_module_globals_fixup[2].address != nullptr;
    log_line("initialize fixed_up=%d level=%d", fixed_up ? 1 : 0,
             fixed_up ? orvek::global_load(hooked_module_globals_fixup[1]) : 0);
    orvek::global_store(hooked_module_globals_fixup[0], 1);
    stop_worker = false;
    worker = std::thread([] {
        while (!stop_worker) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Still allowed: the storage stays until the finalise hook returns.
        orvek::global_store(hooked_module_globals_fixup[2], 99);
    });
}

ORVEK_MODULE_FINALIZE(hooked_module) {
    stop_worker = true;
    worker.join();
    log_line("finalize last_words=%d", orvek::global_load(hooked_module_globals_fixup[2]));
}
