// One call from a script into a module's function-table row: Lua arguments to
// parameter slots, 'S' arguments to strings with one use, the call, the
// accounting of those strings, and the result back to Lua.
#pragma once

#include <string>

#include "module_descriptor.h"

struct lua_State;

namespace orvek {

// Never raises a Lua error (so that no C++ destructor is skipped): on a bad
// argument it returns -1 and fills error. Otherwise it returns the number of
// values pushed.
int call_function_row(lua_State* L, const FunctionEntry& row, std::string& error);

}  // namespace orvek
