// The `orvek` table of the runner: module loading and unloading, graphs
// (shown in windows and saved as PNG files), sleeping and the string count.
#pragma once

struct lua_State;

namespace orvek {

class ModuleSet;

// Registers the global table `orvek`; the set must outlive the Lua state.
void open_orvek_library(lua_State* L, ModuleSet& modules);
// Closes what the library opened, at the run's end: the graph windows first,
// since a module may end SDL itself, then every module newest first, with the
// scripts' tables detached.
void close_orvek_library(lua_State* L, ModuleSet& modules);

}  // namespace orvek
