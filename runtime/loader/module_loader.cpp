/*
 * Finds a module's shared library in the search folders, opens it with every symbol resolved at
 * once, and builds a LoadedModule from its prefixed exports: the function table, the dependency
 * list, the globals declaration with its fixup rows, and the initialise and finalise hooks. Every
 * check runs before the initialise hook; a failure throws ModuleLoadError and the LibraryGuard
 * closes the library as the exception leaves. On destruction the finalise hook runs, then the
 * library is closed, and the globals' storage is freed afterwards with the members.
 */
#include "module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

namespace orvek {

namespace {

// Anything that makes a load fail ends here, after the library is closed again.
[[noreturn]] void fail(const std::string& module, const std::string& problem) {
    throw ModuleLoadError("cannot load module '" + module + "': " + problem);
}

bool is_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string find_library(const std::string& name, const std::vector<std::string>& search_dirs) {
    for (const std::string& dir : search_dirs) {
        // An empty folder is skipped rather than turned into "/" + name, which would look in the
        // root.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name + ".so";
        // Only a regular file counts, and the first folder holding one wins, so search_dirs is in
        // order of preference.
        if (is_file(candidate)) return candidate;
    }
    return {};
}

// Closes the library unless the load got through.
struct LibraryGuard {
    void* handle = nullptr;
    ~LibraryGuard() {
        if (handle != nullptr) ::dlclose(handle);
    }
};

}  // namespace

std::string export_prefix(const std::string& module_name) {
    // rfind from position 0 tests for a prefix: "libmod_cliptext" gives "mod_cliptext", while
    // "orvekcv" stays as it is.
    return module_name.rfind("lib", 0) == 0 ? module_name.substr(3) : module_name;
}

std::unique_ptr<LoadedModule> load_module(const std::string& name, const std::vector<std::string>& search_dirs,
                                          const std::set<std::string>& provided_dependencies) {
    // A name with a slash is refused, so the lookup stays within the search folders.
    if (name.empty() || name.find('/') != std::string::npos) fail(name, "a module name is a plain file name");
    const std::string path = find_library(name, search_dirs);
    if (path.empty()) {
        std::string where;
        // The folders are listed comma-separated in the message; with no folders it says "no
        // folder".
        for (const std::string& dir : search_dirs) where += (where.empty() ? "" : ", ") + dir;
        fail(name, name + ".so not found in " + (where.empty() ? "no folder" : where));
    }

    LibraryGuard library;
    // RTLD_NOW makes an unresolved symbol fail here rather than at its first call; RTLD_LOCAL
    // keeps this library's symbols from resolving those of libraries opened later.
    library.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        const char* error = ::dlerror();
        fail(name, error != nullptr ? error : "dlopen failed");
    }
    const std::string prefix = export_prefix(name);
    // Each export is the prefix plus a suffix, e.g. "mod_cliptext_functions_exports" for
    // "libmod_cliptext".
    auto symbol = [&](const char* suffix) { return ::dlsym(library.handle, (prefix + suffix).c_str()); };

    auto* table = static_cast<const FunctionEntry*>(symbol("_functions_exports"));
    if (table == nullptr) fail(name, "it exports no " + prefix + "_functions_exports");

    std::unique_ptr<LoadedModule> module(new LoadedModule());
    module->name_ = name;
    module->path_ = path;
    // The table ends at a row with every field null or zero; a row with only some fields set fails
    // the load, counted from 1.
    for (const FunctionEntry* row = table;
         row->name != nullptr || row->parameter_types != nullptr || row->return_type != 0 || row->entry != nullptr;
         ++row) {
        if (row->name == nullptr || row->parameter_types == nullptr || row->entry == nullptr) {
            fail(name, "function table row " + std::to_string(module->functions_.size() + 1) + " is incomplete");
        }
        // The module keeps pointers into the library's own table, valid only while the library
        // stays open.
        module->functions_.push_back(row);
    }

    // Without this export no dependencies are needed; the list ends at a null entry.
    if (auto* dependencies = static_cast<const char* const*>(symbol("_modules_dependency"))) {
        for (const char* const* dependency = dependencies; *dependency != nullptr; ++dependency) {
            if (provided_dependencies.count(*dependency) == 0) {
                fail(name, std::string("it needs module '") + *dependency + "', which the runner does not provide");
            }
        }
    }

    auto* globals_def = static_cast<const char* const*>(symbol("_globals_def"));
    auto* fixups = static_cast<GlobalFixup*>(symbol("_globals_fixup"));
    // The declaration and the fixup rows come as a pair; either one alone fails the load.
    if (globals_def != nullptr && fixups == nullptr) fail(name, "it exports " + prefix + "_globals_def without " + prefix + "_globals_fixup");
    if (globals_def == nullptr && fixups != nullptr) fail(name, "it exports " + prefix + "_globals_fixup without " + prefix + "_globals_def");
    if (globals_def != nullptr) {
        if (*globals_def == nullptr) fail(name, "its globals declaration text is missing");
        std::vector<DeclaredGlobal> declared;
        try {
            declared = parse_globals_declaration(*globals_def);
        } catch (const std::invalid_argument& error) {
            // The parser's message, with its line number, is carried on inside ModuleLoadError,
            // and the guard still closes the library.
            fail(name, error.what());
        }
        // The array is never resized after this, so the addresses written into the fixup rows stay
        // fixed until unload.
        module->global_storage_ = std::make_unique<int32_t[]>(declared.size());
        for (size_t i = 0; i < declared.size(); ++i) {
            module->global_names_.push_back(declared[i].name);
            module->global_storage_[i] = declared[i].initial_value;
        }
        // Each row's address is set to the loader's storage for the global of that name, so the
        // module's code reads and writes that storage; the rows end at a null name.
        for (GlobalFixup* row = fixups; row->name != nullptr; ++row) {
            int32_t* storage = module->global(row->name);
            if (storage == nullptr) fail(name, std::string("fixup row '") + row->name + "' names no declared global");
            row->address = storage;
        }
    }

    auto initialize = reinterpret_cast<void (*)()>(symbol("_module_initialize"));
    module->finalize_ = reinterpret_cast<void (*)()>(symbol("_module_finalize"));
    // The handle moves out of the guard before initialise runs, so from here the module, not the
    // guard, closes the library.
    module->library_ = std::exchange(library.handle, nullptr);
    if (initialize != nullptr) initialize();
    return module;
}

LoadedModule::~LoadedModule() {
    // Finalise runs before dlclose because the hook is code inside the library.
    if (finalize_ != nullptr) finalize_();
    if (library_ != nullptr) ::dlclose(library_);
    // global_storage_ goes last: a module thread may write a global until the finalise hook returns.
}

// A linear search by name; if the table repeats a name, the first row wins.
const FunctionEntry* LoadedModule::function(std::string_view script_name) const {
    for (const FunctionEntry* row : functions_) {
        if (script_name == row->name) return row;
    }
    return nullptr;
}

// The address points into global_storage_ and stays valid for the module's life.
int32_t* LoadedModule::global(std::string_view global_name) {
    for (size_t i = 0; i < global_names_.size(); ++i) {
        if (global_names_[i] == global_name) return &global_storage_[i];
    }
    return nullptr;
}

}  // namespace orvek
