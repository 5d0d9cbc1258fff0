// The modules a script has loaded, in load order, so that whatever is still
// loaded when the script ends is unloaded newest first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module_loader.h"

namespace orvek {

class ModuleSet {
public:
    ModuleSet();
    ~ModuleSet() { unload_all(); }

    // Throws ModuleLoadError. Loading a loaded module returns the same module.
    LoadedModule& load(const std::string& name);
    LoadedModule* find(const std::string& name) const;
    void unload(LoadedModule& module);
    void unload_all();

    const std::vector<std::string>& search_dirs() const { return search_dirs_; }

private:
    std::vector<std::string> search_dirs_;
    std::vector<std::unique_ptr<LoadedModule>> loaded_;
};

}  // namespace orvek
