#include "run_end.h"

#include <cstdio>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <lua5.4/lua.hpp>

#include "lua_orvek_library.h"
#include "module_set.h"
#include "string_accounting.h"
#include "x11_window_watch.h"

namespace orvek {

namespace {

// Lua's own os.exit ends the process on the spot: a module thread still
// running then aborts it, and a violation found during the run is lost.
int exit_script(lua_State* L) {
    int code = EXIT_SUCCESS;
    if (lua_isboolean(L, 1)) {
        code = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
    } else {
        code = static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS));
    }
    auto& modules = *static_cast<ModuleSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Closing the state from inside one of its calls is what Lua's own
    // os.exit(code, true) does; nothing of the state is touched afterwards.
    const bool violated = end_run(L, modules);
    std::exit(violated ? 2 : code);
}

}  // namespace

bool end_run(lua_State* L, ModuleSet& modules) {
    std::fflush(stdout);
    close_orvek_library(L, modules);
    lua_close(L);
    // With every module gone, SDL can let go of what it keeps beyond its
    // subsystems (its D-Bus connection). Not when the graph windows lost
    // their X server: ending SDL's video then ends the process (see
    // GraphWindows::lose_display).
    if (!x11_connection_lost()) SDL_Quit();
    return orvrtm_violations() > 0;
}

void replace_os_exit(lua_State* L, ModuleSet& modules) {
    lua_getglobal(L, "os");
    lua_pushlightuserdata(L, &modules);
    lua_pushcclosure(L, exit_script, 1);
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);
}

}  // namespace orvek
