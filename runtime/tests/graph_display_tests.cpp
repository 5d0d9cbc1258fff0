// orvek.show and orvek.graph_save called from Lua as a script calls them.
// The windows are read back from the X server (the tests that need one skip
// without DISPLAY; scripts/test gives them a private Xvfb), the PNG files
// through SDL2_image.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.4/lua.hpp>

#include "lua_orvek_library.h"
#include "module_set.h"
#include "runtime_services.h"
#include "x11_close_request.h"

// Last: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0x000000;

// Graph (0, 1) of the given size, red on its left half and blue on its
// right; the blue pixels carry alpha 0, which a picture ignores.
const char* const kTwoHalves = R"(
    local width, height = ...
    orvek.graph_new(0, 1, width, height)
    for y = 0, height - 1 do
      for x = 0, width - 1 do
        orvek.graph_put(0, 1, x, y, x < width // 2 and 0xFFFF0000 or 0x000000FF)
      end
    end
)";

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        orvek::open_orvek_library(L, modules);
    }

    void TearDown() override {
        orvek::close_orvek_library(L, modules);
        lua_close(L);
    }

    // Runs a chunk with integer arguments; its results as Lua prints them.
    std::vector<std::string> run(const char* chunk, std::vector<lua_Integer> arguments = {}) {
        const int base = lua_gettop(L);
        if (luaL_loadstring(L, chunk) != LUA_OK) return {lua_tostring(L, -1)};
        for (lua_Integer value : arguments) lua_pushinteger(L, value);
        if (lua_pcall(L, static_cast<int>(arguments.size()), LUA_MULTRET, 0) != LUA_OK) {
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, base);
            return {error};
        }
        std::vector<std::string> results;
        for (int i = base + 1; i <= lua_gettop(L); ++i) {
            results.emplace_back(luaL_tolstring(L, i, nullptr));
            lua_pop(L, 1);
        }
        lua_settop(L, base);
        return results;
    }

    lua_State* L = nullptr;
    orvek::ModuleSet modules;
};

// The desktop as another program sees it.
class Desktop {
public:
    Desktop() : display_(XOpenDisplay(nullptr)) {}
    ~Desktop() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool connected() const { return display_ != nullptr; }

    // The top-level window with this title, or 0.
    Window find(const std::string& title) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        XSync(display_, False);
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    bool size_is(Window window, int width, int height) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
        return attributes.map_state == IsViewable && attributes.width == width && attributes.height == height;
    }

    // 0xRRGGBB of the pixel the X server holds at (x, y) of the window.
    uint32_t pixel(Window window, int x, int y) {
        XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xDEADBEEF;
        const uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return value;
    }

    void resize(Window window, int width, int height) {
        XResizeWindow(display_, window, width, height);
        XSync(display_, False);
    }

    // What a window manager sends when the user clicks the close button.
    void request_close(Window window) {
        orvek::testing::send_close_request(display_, window);
        XSync(display_, False);
    }

private:
    Display* display_;
};

struct Sample {
    int x, y;
    uint32_t rgb;
};

class ShowTest : public ScriptTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !desktop.connected()) GTEST_SKIP() << "no display";
        ScriptTest::SetUp();
    }

    void TearDown() override {
        if (L != nullptr) ScriptTest::TearDown();
    }

    // Shows graph (0, 1) until its window, found by title, has the size and
    // the samples; the X server maps and paints in its own time. The window,
    // or 0 when it never got there.
    Window show_until(const std::string& title, int width, int height, const std::vector<Sample>& samples) {
        const std::string chunk = "return orvek.show(0, 1, '" + title + "')";
        for (int attempt = 0; attempt < 500; ++attempt) {
            EXPECT_EQ(run(chunk.c_str()), std::vector<std::string>{"true"});
            const Window window = desktop.find(title);
            if (window != 0 && desktop.size_is(window, width, height) && shows(window, samples)) return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    bool shows(Window window, const std::vector<Sample>& samples) {
        for (const Sample& sample : samples) {
            if (desktop.pixel(window, sample.x, sample.y) != sample.rgb) return false;
        }
        return true;
    }

    Desktop desktop;
};

TEST_F(ShowTest, WindowShowsTheGraphAtItsSizeAndFollowsItsPixels) {
    run(kTwoHalves, {64, 48});
    const std::vector<Sample> halves = {
        {0, 0, kRed}, {31, 47, kRed}, {10, 20, kRed}, {32, 0, kBlue}, {63, 47, kBlue}, {50, 20, kBlue},
    };
    const Window window = show_until("two halves", 64, 48, halves);
    ASSERT_NE(window, 0u) << "no 64 x 48 window red on the left and blue on the right";

    // A later call shows what the graph holds now.
    run("for y = 0, 47 do orvek.graph_put(0, 1, 40, y, 0xFF00FF00) end");
    EXPECT_EQ(show_until("two halves", 64, 48, {{40, 0, kGreen}, {40, 47, kGreen}, {41, 10, kBlue}}), window);
}

TEST_F(ShowTest, EnlargedWindowScalesThePictureWithItsAspectKept) {
    run(kTwoHalves, {64, 48});
    const Window window = show_until("enlarged", 64, 48, {{0, 0, kRed}, {63, 0, kBlue}});
    ASSERT_NE(window, 0u);
    desktop.resize(window, 256, 96);
    // 64 x 48 doubled is 128 x 96, in the middle of 256 x 96: black bars of
    // 64 columns on either side.
    const std::vector<Sample> scaled = {
        {10, 50, kBlack}, {60, 10, kBlack}, {66, 50, kRed},  {125, 90, kRed},
        {130, 5, kBlue},  {189, 50, kBlue}, {195, 50, kBlack}, {250, 90, kBlack},
    };
    EXPECT_EQ(show_until("enlarged", 256, 96, scaled), window);
}

TEST_F(ShowTest, CloseRequestEndsTheShowOfThatGraphOnly) {
    run(kTwoHalves, {16, 16});
    const Window window = show_until("to be closed", 16, 16, {{0, 0, kRed}});
    ASSERT_NE(window, 0u);
    desktop.request_close(window);
    EXPECT_EQ(run("return orvek.show(0, 1, 'to be closed')"), std::vector<std::string>{"false"});
    EXPECT_EQ(run("return orvek.show(0, 1)"), std::vector<std::string>{"false"}) << "closed for the rest of the run";
    EXPECT_EQ(desktop.find("to be closed"), 0u) << "the window is gone";
    EXPECT_EQ(run("orvek.graph_new(0, 2, 8, 8) return orvek.show(0, 2, 'another')"),
              std::vector<std::string>{"true"});
}

// The limit that refuses a graph on its first show also holds when an open
// window's graph grows to it.
TEST_F(ShowTest, GraphTooLargeForAWindowIsRefusedOnEveryShow) {
    const std::string refusal = " of 40000 x 1: a window is at most 16384 pixels wide and high";
    EXPECT_EQ(run("orvek.graph_new(0, 1, 40000, 1) return orvek.show(0, 1, 'too wide')"),
              (std::vector<std::string>{"nil", "cannot show graph (0, 1)" + refusal}));
    run(kTwoHalves, {16, 16});
    ASSERT_NE(show_until("grows", 16, 16, {{0, 0, kRed}}), 0u);
    EXPECT_EQ(run("orvek.graph_new(0, 1, 40000, 1) return orvek.show(0, 1, 'grows')"),
              (std::vector<std::string>{"nil", "cannot show graph (0, 1)" + refusal}));
    run(kTwoHalves, {16, 16});
    EXPECT_NE(show_until("grows", 16, 16, {{0, 0, kRed}, {15, 15, kBlue}}), 0u) << "the window is still usable";
}

using GraphSaveTest = ScriptTest;

std::string temporary_folder() {
    char name[] = "/tmp/orvek-graph-save-XXXXXX";
    return mkdtemp(name) != nullptr ? name : "/tmp";
}

// A PNG file read back through SDL2_image, as 0xAARRGGBB pixels row by row;
// no pixels when it cannot be read.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Png read_png(const std::string& path) {
    Png png;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return png;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) return png;
    png.width = argb->w;
    png.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(argb->pixels) + y * argb->pitch);
        png.pixels.insert(png.pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    std::remove(path.c_str());
    return png;
}

TEST_F(GraphSaveTest, WritesTheGraphsSizeAndOpaquePixels) {
    const std::string path = temporary_folder() + "/graph.png";
    run(R"(
        orvek.graph_new(0, 3, 3, 2)
        local pixels = { 0xFF102030, 0x00405060, 0x80FFFFFF, 0xFF000000, 0xFFFF0000, 0x7F00FF00 }
        for i, pixel in ipairs(pixels) do orvek.graph_put(0, 3, (i - 1) % 3, (i - 1) // 3, pixel) end
    )");
    ASSERT_EQ(run(("return orvek.graph_save(0, 3, '" + path + "')").c_str()), std::vector<std::string>{"true"});
    const Png png = read_png(path);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.pixels, (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00FF00}));
}

// CVIMAGETOGRAPH writes an image's size into a graph whatever its storage:
// the picture has the recorded size, black where the storage has no pixel.
TEST_F(GraphSaveTest, RecordedSizeBeyondTheStorageIsBlackThere) {
    const std::string path = temporary_folder() + "/grown.png";
    run("orvek.graph_new(0, 4, 2, 1) orvek.graph_put(0, 4, 0, 0, 0xFFFFFFFF) orvek.graph_put(0, 4, 1, 0, 0xFFFFFFFF)");
    GraphRecord* record = bitmap_get(0, 4);
    ASSERT_NE(record, nullptr);
    record->width = 3;
    record->height = 2;
    ASSERT_EQ(run(("return orvek.graph_save(0, 4, '" + path + "')").c_str()), std::vector<std::string>{"true"});
    const Png png = read_png(path);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.pixels, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
}

TEST_F(GraphSaveTest, PathThatCannotBeWrittenGivesNilAndTheReason) {
    const std::string folder = temporary_folder();
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"folder that does not exist", folder + "/missing/graph.png", "No such file or directory"},
        {"a folder itself", folder, "Is a directory"},
    };
    run("orvek.graph_new(0, 1, 4, 4)");
    for (const Case& c : cases) {
        const auto results = run(("return orvek.graph_save(0, 1, '" + c.path + "')").c_str());
        ASSERT_EQ(results.size(), 2u) << c.name;
        EXPECT_EQ(results[0], "nil") << c.name;
        EXPECT_EQ(results[1], "cannot write " + c.path + ": " + c.reason) << c.name;
    }
}

TEST_F(GraphSaveTest, GraphWithoutPixelsIsAScriptError) {
    struct Case {
        const char* name;
        const char* chunk;
        const char* error;
    };
    const Case cases[] = {
        {"no such graph", "orvek.graph_save(0, 9, '/tmp/x.png')", "no graph 9 in file 0"},
        {"empty graph", "orvek.graph_new(0, 1, 0, 5) orvek.graph_save(0, 1, '/tmp/x.png')", "graph 1 in file 0 is 0 x 5: no picture"},
        {"show of an empty graph", "orvek.graph_new(0, 1, 5, 0) orvek.show(0, 1)", "graph 1 in file 0 is 5 x 0: no picture"},
        {"path with NUL", "orvek.graph_new(0, 1, 1, 1) orvek.graph_save(0, 1, '/tmp/a\\0b.png')", "must not contain a NUL"},
        {"title with NUL", "orvek.graph_new(0, 1, 1, 1) orvek.show(0, 1, 'a\\0b')", "a title must not contain a NUL"},
    };
    for (const Case& c : cases) {
        const auto results = run(c.chunk);
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_NE(results[0].find(c.error), std::string::npos) << c.name << ": " << results[0];
    }
}

// Called where Lua sees no name for the function (through pcall, say), an
// argument error still names it.
TEST_F(GraphSaveTest, ArgumentErrorsNameTheFunction) {
    struct Case {
        const char* call;
        const char* name;
    };
    const Case cases[] = {
        {"orvek.graph_new, 0, 1, 'wide', 1", "'orvek.graph_new'"},
        {"orvek.graph_put, 0, 1, 0, 0, 2^40", "'orvek.graph_put'"},
        {"orvek.show, 0, 1, {}", "'orvek.show'"},
        {"orvek.graph_save, 0, 1, {}", "'orvek.graph_save'"},
        {"orvek.sleep, 'long'", "'orvek.sleep'"},
        {"orvek.unload, {}", "'orvek.unload'"},
    };
    run("orvek.graph_new(0, 1, 2, 2)");
    for (const Case& c : cases) {
        const auto results = run((std::string("return select(2, pcall(") + c.call + "))").c_str());
        ASSERT_EQ(results.size(), 1u) << c.call;
        EXPECT_NE(results[0].find("bad argument #"), std::string::npos) << c.call << ": " << results[0];
        EXPECT_NE(results[0].find(c.name), std::string::npos) << c.call << ": " << results[0];
    }
}

}  // namespace
