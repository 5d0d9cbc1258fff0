// The Lua table a script gets for a loaded module: its function rows as
// callable fields and its globals as readable and writable fields.
#pragma once

struct lua_State;

namespace orvek {

class LoadedModule;
class ModuleSet;

// Pushes the table of the module, making it on first use.
void push_module_table(lua_State* L, LoadedModule& module);
// Whether the value is a table made by push_module_table, loaded or not.
bool is_module_table(lua_State* L, int index);
// The loaded module behind a table made by push_module_table; null once it is
// unloaded, and for any other value.
LoadedModule* module_of_table(lua_State* L, int index);
// Detaches the table from its module; later uses raise "unloaded" errors.
void forget_module_table(lua_State* L, LoadedModule& module);
// Detaches every table still attached, before the modules go away.
void forget_all_module_tables(lua_State* L);

}  // namespace orvek
