// orvek.show and orvek.graph_save: a script's graphs in a window on the
// desktop and in PNG files.
#pragma once

struct lua_State;

namespace orvek {

// Adds `show` and `graph_save` to the table on the top of the stack.
void add_graph_display_functions(lua_State* L);
// Closes the windows of orvek.show; the library's close does it before the
// modules unload, since a module may end SDL itself.
void close_graph_windows(lua_State* L);

}  // namespace orvek
