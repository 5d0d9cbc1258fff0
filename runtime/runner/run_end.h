// The end of a run, the same whether the script returns, fails or calls
// os.exit: output flushed, every module finalised and unloaded newest first,
// the Lua state closed, and the string accounting read last.
#pragma once

struct lua_State;

namespace orvek {

class ModuleSet;

// Returns whether the string accounting found a violation during the run.
// The Lua state is closed afterwards.
bool end_run(lua_State* L, ModuleSet& modules);

// Replaces os.exit with one that ends the run through end_run, then exits
// with the script's code, or 2 after a violation. The set must outlive the state.
void replace_os_exit(lua_State* L, ModuleSet& modules);

}  // namespace orvek
