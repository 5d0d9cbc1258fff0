// The `orvek` table of the runner: module loading and unloading, graphs
// (shown in windows and saved as PNG files), sleeping and the string count.
#pragma once

struct lua_State;

namespace orvek {

class ModuleSet;

// Registers the global table `orvek`; the set must outlive the Lua state.
void open_orvek_library(lua_State* L, ModuleSet& modules);
// Unloads every module newest first and detaches the scripts' tables.
void unload_all_modules(lua_State* L, ModuleSet& modules);

}  // namespace orvek
