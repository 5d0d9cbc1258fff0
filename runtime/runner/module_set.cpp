/*
 * Keeps the modules loaded during a run in load order, and works out the directories they are
 * loaded from. The search list is computed once, at construction: directories from
 * ORVEK_MODULE_PATH first, then the installed module directory relative to the runner, then the
 * build tree's modules directory. load returns an already loaded module of the same name, or
 * appends a new one. unload and unload_all take each module off the list before destroying it, and
 * unload_all goes from the newest to the oldest.
 */
#include "module_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

namespace orvek {

namespace {

// Modules of the runtime itself that a module may list as dependencies.
const std::set<std::string> kProvidedDependencies = {"liborvsdl", "mod_orvtext"};

// readlink does not add a NUL, so the string is cut to the returned length; a failure gives ".",
// and /opt/x/bin/orvek gives /opt/x/bin.
std::string runner_directory() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return ".";
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Empty entries are skipped: "a::b:" yields a and b, and the final pass, with start equal to the
// size, adds nothing before breaking.
std::vector<std::string> module_search_dirs() {
    std::vector<std::string> dirs;
    if (const char* configured = std::getenv("ORVEK_MODULE_PATH")) {
        std::string list = configured;
        size_t start = 0;
        while (start <= list.size()) {
            const size_t colon = list.find(':', start);
            const size_t stop = colon == std::string::npos ? list.size() : colon;
            if (stop > start) dirs.push_back(list.substr(start, stop - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    const std::string runner_dir = runner_directory();
    // Installed: <bindir>/orvek, modules in <libdir>/orvek/modules. A moved
    // tree keeps working because the path is relative to the runner.
    const std::string installed = runner_dir + "/" ORVEK_INSTALLED_MODULE_DIR;
    // The installed directory is added only when it exists and is a directory.
    struct stat info {};
    if (::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) dirs.push_back(installed);
    // Build tree: build/bin/orvek beside build/modules.
    if (::access((runner_dir + "/../CMakeCache.txt").c_str(), F_OK) == 0) dirs.push_back(runner_dir + "/../modules");
    return dirs;
}

}  // namespace

ModuleSet::ModuleSet() : search_dirs_(module_search_dirs()) {}

// If load_module throws, push_back is never reached and the list stays unchanged.
LoadedModule& ModuleSet::load(const std::string& name) {
    if (LoadedModule* loaded = find(name)) return *loaded;
    loaded_.push_back(load_module(name, search_dirs_, kProvidedDependencies));
    return *loaded_.back();
}

LoadedModule* ModuleSet::find(const std::string& name) const {
    for (const auto& module : loaded_) {
        if (module->name() == name) return module.get();
    }
    return nullptr;
}

// The module is taken off the list before it is destroyed, so find no longer sees it during
// destruction; a module that is not in the list is ignored.
void ModuleSet::unload(LoadedModule& module) {
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->get() == &module) {
            std::unique_ptr<LoadedModule> leaving = std::move(*it);
            loaded_.erase(it);
            leaving.reset();
            return;
        }
    }
}

// Destroys the newest module first, each one after it has been removed from the list.
void ModuleSet::unload_all() {
    while (!loaded_.empty()) {
        std::unique_ptr<LoadedModule> leaving = std::move(loaded_.back());
        loaded_.pop_back();
        leaving.reset();
    }
}

}  // namespace orvek
