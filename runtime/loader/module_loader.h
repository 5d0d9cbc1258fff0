// Loads a plug-in module the way the runtime does: library, exports, function
// table, dependencies, globals and their fixup rows, initialise hook; and on
// unload the finalise hook, then the library, then the globals' storage.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "module_descriptor.h"

namespace orvek {

// Carries one message naming the module and the problem.
class ModuleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DeclaredGlobal {
    std::string name;
    int32_t initial_value = 0;
};

// Parses a globals declaration text: lines of "INT NAME = VALUE; \n".
// Throws std::invalid_argument saying what is wrong and where.
std::vector<DeclaredGlobal> parse_globals_declaration(std::string_view text);

class LoadedModule {
public:
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Null when the table has no row of that script name.
    const FunctionEntry* function(std::string_view script_name) const;
    const std::vector<const FunctionEntry*>& functions() const { return functions_; }
    // The storage of a declared global, null when the module declares none of that name.
    int32_t* global(std::string_view global_name);

private:
    friend std::unique_ptr<LoadedModule> load_module(const std::string&, const std::vector<std::string>&,
                                                     const std::set<std::string>&);
    LoadedModule() = default;

    std::string name_;
    std::string path_;
    void* library_ = nullptr;
    std::vector<const FunctionEntry*> functions_;
    std::vector<std::string> global_names_;
    std::unique_ptr<int32_t[]> global_storage_;  // stays put from declaration to unload
    void (*finalize_)() = nullptr;
};

// NAME is the library's base name ("libmod_cliptext", "orvekcv"); the file
// NAME.so is looked for in each folder of search_dirs in turn. Dependencies
// must be among provided_dependencies. On failure nothing stays loaded.
std::unique_ptr<LoadedModule> load_module(const std::string& name, const std::vector<std::string>& search_dirs,
                                          const std::set<std::string>& provided_dependencies);

// The prefix of a module's exports: its name without a leading "lib".
std::string export_prefix(const std::string& module_name);

}  // namespace orvek
