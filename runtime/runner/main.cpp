// orvek SCRIPT.lua [ARGS...]: runs a Lua script against the modules.
// Exit status: 0 success, 1 script error, 2 string accounting violation, or
// the code the script gave os.exit.
#include <cstdio>

#include <lua5.4/lua.hpp>

#include "lua_orvek_library.h"
#include "module_set.h"
#include "run_end.h"

namespace {

int traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) message = luaL_tolstring(L, 1, nullptr);
    luaL_traceback(L, L, message, 1);
    return 1;
}

// The same `arg` table the standalone interpreter makes: arg[0] is the script.
void set_arg_table(lua_State* L, int argc, char** argv) {
    lua_createtable(L, argc - 2, 2);
    for (int i = 0; i < argc; ++i) {
        lua_pushstring(L, argv[i]);
        lua_rawseti(L, -2, i - 1);
    }
    lua_setglobal(L, "arg");
}

int run_script(lua_State* L, int argc, char** argv) {
    lua_pushcfunction(L, traceback);
    if (luaL_loadfile(L, argv[1]) != LUA_OK) {
        std::fprintf(stderr, "orvek: %s\n", lua_tostring(L, -1));
        return 1;
    }
    // The stack starts with room for a few dozen values only.
    if (!lua_checkstack(L, argc)) {
        std::fprintf(stderr, "orvek: too many arguments (%d) for the Lua stack\n", argc - 2);
        return 1;
    }
    for (int i = 2; i < argc; ++i) lua_pushstring(L, argv[i]);
    if (lua_pcall(L, argc - 2, 0, 1) != LUA_OK) {
        std::fprintf(stderr, "orvek: %s\n", lua_tostring(L, -1));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvek SCRIPT.lua [ARGS...]\n");
        return 1;
    }
    orvek::ModuleSet modules;
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        std::fprintf(stderr, "orvek: no memory for the Lua state\n");
        return 1;
    }
    luaL_openlibs(L);
    orvek::open_orvek_library(L, modules);
    orvek::replace_os_exit(L, modules);
    set_arg_table(L, argc, argv);

    const int status = run_script(L, argc, argv);
    const bool violated = orvek::end_run(L, modules);
    if (status != 0) return status;
    return violated ? 2 : 0;
}
