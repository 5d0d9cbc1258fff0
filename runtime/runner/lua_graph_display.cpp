/*
 * Gives a script two ways to output a graph's picture: a desktop window through a GraphWindows
 * object, and a PNG file. add_graph_display_functions builds one GraphWindows inside a Lua
 * userdata, gives it a metatable whose __gc runs its destructor, and stores it in the registry,
 * where show finds it on each call. Both functions check their arguments and the picture first.
 * They then run the C++ call inside a try block that records its outcome in a fixed-size Result,
 * and only after that block turn the Result into Lua values or a Lua error.
 */
#include "lua_graph_display.h"

#include <cstdio>
#include <new>
#include <string>

#include <lua5.4/lua.hpp>

#include "graph_png.h"
#include "graph_windows.h"
#include "lua_arguments.h"

namespace orvek {

namespace {

// The registry key of the window set, and the name of its metatable: what a
// script may put under the key through the debug library is not taken for it.
constexpr const char* kWindowsKey = "orvek.graph_windows";
constexpr const char* kWindowsType = "orvek.GraphWindows";

// lua_getfield pushes even a nil, so the pop is always needed; luaL_testudata gives null unless
// the entry is a full userdata with exactly this metatable, so a replaced entry is never cast.
GraphWindows* windows_of(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kWindowsKey);
    auto* windows = static_cast<GraphWindows*>(luaL_testudata(L, -1, kWindowsType));
    lua_pop(L, 1);
    return windows;
}

// Runs as __gc on the userdata built by placement new in add_graph_display_functions; Lua frees
// the memory itself, so only the destructor is called, never delete.
int collect_windows(lua_State* L) {
    static_cast<GraphWindows*>(lua_touserdata(L, 1))->~GraphWindows();
    return 0;
}

// check_graph raises an error for an unknown graph, and luaL_error does not return, so the picture
// is returned only when it has pixels; a 0 x 5 graph 3 of file 1 fails with "graph 3 in file 1 is
// 0 x 5: no picture".
GraphPicture check_picture(lua_State* L) {
    const GraphPicture picture = graph_picture(check_graph(L));
    if (!has_pixels(picture)) {
        luaL_error(L, "graph %d in file %d is %d x %d: no picture", check_int32(L, 2), check_int32(L, 1),
                   picture.width, picture.height);
    }
    return picture;
}

// What orvek.show and orvek.graph_save give back: true, false, or nil and a
// message. The message is copied out of C++ strings first: a Lua error
// (running out of memory included) unwinds without running destructors.
enum class Outcome { yes, no, failed, out_of_memory };

// Starts as out_of_memory, so a bad_alloc thrown before any outcome is set makes push raise the
// memory error; the message is a plain array, which needs no destructor when luaL_error unwinds.
struct Result {
    Outcome outcome = Outcome::out_of_memory;
    char message[1024] = {0};

    // snprintf keeps at most 1023 bytes of the message plus the closing NUL.
    void fail(const std::string& why) {
        outcome = Outcome::failed;
        std::snprintf(message, sizeof message, "%s", why.c_str());
    }
};

// Gives one result for yes and no, and two for failed; out_of_memory leaves the switch and raises
// an error.
int push(lua_State* L, const Result& result) {
    switch (result.outcome) {
        case Outcome::yes: lua_pushboolean(L, 1); return 1;
        case Outcome::no: lua_pushboolean(L, 0); return 1;
        case Outcome::failed:
            lua_pushnil(L);
            lua_pushstring(L, result.message);
            return 2;
        case Outcome::out_of_memory: break;
    }
    return luaL_error(L, "no memory for the graph's picture");
}

// The picture is checked first, so arguments 1 and 2 are already known to be valid integers when
// they are read again; a missing title becomes "", which keeps the window's current title.
int show(lua_State* L) {
    const GraphPicture picture = check_picture(L);
    const int32_t file = check_int32(L, 1);
    const int32_t graph = check_int32(L, 2);
    const char* title = opt_c_string(L, 3, "", "a title must not contain a NUL byte");
    GraphWindows* windows = windows_of(L);
    if (windows == nullptr) return luaL_error(L, "the runner's window list was replaced");
    Result result;
    // The std::string for the title and the string for why are both made inside the try, so a
    // bad_alloc while making them is caught, and both are destroyed before push can raise an
    // error.
    try {
        std::string why;
        switch (windows->show(file, graph, picture, title, why)) {
            case GraphWindows::Shown::open: result.outcome = Outcome::yes; break;
            case GraphWindows::Shown::closed: result.outcome = Outcome::no; break;
            case GraphWindows::Shown::failed: result.fail(why); break;
        }
    } catch (const std::bad_alloc&) {
    }
    return push(L, result);
}

// Follows the pattern of show, but needs no window set; argument 3 must be a string with no NUL
// byte.
int graph_save(lua_State* L) {
    const GraphPicture picture = check_picture(L);
    const char* path = check_c_string(L, 3, "a path must not contain a NUL byte");
    Result result;
    try {
        std::string why;
        if (save_png(picture, path, why)) {
            result.outcome = Outcome::yes;
        } else {
            result.fail(why);
        }
    } catch (const std::bad_alloc&) {
    }
    return push(L, result);
}

}  // namespace

// Expects the orvek table on top of the stack. __gc is put in the metatable before
// lua_setmetatable, because Lua 5.4 marks an object for finalization only if its metatable already
// has __gc when it is set. Storing the userdata in the registry pops it, which leaves the table at
// -1 again for the two setfield calls.
void add_graph_display_functions(lua_State* L) {
    new (lua_newuserdatauv(L, sizeof(GraphWindows), 0)) GraphWindows();
    luaL_newmetatable(L, kWindowsType);
    lua_pushcfunction(L, collect_windows);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kWindowsKey);

    lua_pushcfunction(L, show);
    lua_setfield(L, -2, "show");
    lua_pushcfunction(L, graph_save);
    lua_setfield(L, -2, "graph_save");
}

// When the registry entry is missing or has been replaced, windows_of gives null and no window is
// closed here.
void close_graph_windows(lua_State* L) {
    if (GraphWindows* windows = windows_of(L)) windows->close_all();
}

}  // namespace orvek
