// A hostile script: a few thousand random calls over every row of the table,
// with boundary integers, live handles of every kind, destroyed and wrong-kind
// handles, tiny and thin images, and graphs smaller than the images. Run under
// the sanitizers, any memory fault ends the run; after every call no string
// may be left alive and no discard may be counted as a violation.
//
// A failure prints the seed and the calls that led to it (also when a
// sanitizer ends the process). ORVEK_HOSTILE_SEED=<n> replays a seed,
// ORVEK_HOSTILE_CALLS=<n> changes the number of calls.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define ORVEKCV_HAVE_SANITIZER_CALLBACK 1
#endif

#include <opencv2/imgcodecs.hpp>

#include "graph_storage.h"
#include "module_fixture.h"
#include "runtime_services.h"
#include "string_accounting.h"

namespace orvekcv::testing {
namespace {

constexpr uint64_t kDefaultSeed = 20261217;
constexpr int kDefaultCalls = 4000;
constexpr size_t kCallsShown = 40;
// Images up to this many pixels are made; a size of more is turned into one
// the module must refuse, so that no call spends seconds on a huge picture.
constexpr int64_t kLargestImage = 1 << 20;

const std::array<int32_t, 16> kBoundaryIntegers = {INT32_MIN, INT32_MIN + 1, -65536, -256, -2, -1, 0, 1,
                                                    2, 3, 255, 256, 65535, 65536, INT32_MAX - 1, INT32_MAX};
const std::array<int32_t, 9> kImageSides = {1, 1, 2, 3, 5, 17, 64, 300, 2000};

uint64_t env_number(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// The calls made so far, newest last, for the report of a failure.
struct CallLog {
    uint64_t seed = 0;
    std::deque<std::string> calls;

    void add(std::string call) {
        calls.push_back(std::move(call));
        if (calls.size() > kCallsShown) calls.pop_front();
    }
    std::string text() const {
        std::ostringstream out;
        out << "seed " << seed << " (replay with ORVEK_HOSTILE_SEED=" << seed << "); the last " << calls.size()
            << " calls, the failing one last:\n";
        for (const std::string& call : calls) out << "  " << call << "\n";
        return out.str();
    }
};

CallLog* g_log = nullptr;

#ifdef ORVEKCV_HAVE_SANITIZER_CALLBACK
void print_log_on_sanitizer_death() {
    if (g_log != nullptr) std::fprintf(stderr, "\n%s", g_log->text().c_str());
}
#endif

class HostileCaller : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        log_.seed = env_number("ORVEK_HOSTILE_SEED", kDefaultSeed);
        random_.seed(log_.seed);
        g_log = &log_;
#ifdef ORVEKCV_HAVE_SANITIZER_CALLBACK
        __sanitizer_set_death_callback(print_log_on_sanitizer_death);
#endif
        // The calls may save over any file they are given, so the picture and
        // the detector files they read are copies in the test's own folder.
        const std::string folder = temp_dir_.string();
        std::filesystem::copy_file(kMessi, folder + "/picture.jpg");
        std::filesystem::copy_file(kFaceCascade, folder + "/cascade.xml");
        std::filesystem::copy_file(kFaceModel, folder + "/face.onnx");
        texts_ = {"",
                  folder + "/picture.jpg",
                  folder + "/no-such-picture.png",
                  folder,
                  folder + "/out.png",
                  folder + "/out.jpg",
                  folder + "/out.pfm",
                  folder + "/out.bmp",
                  folder + "/out.unknown",
                  folder + "/missing-folder/out.png",
                  folder + "/cascade.xml",
                  folder + "/face.onnx",
                  "\xff\xfe not a file name \x01"};
    }

    void TearDown() override {
        g_log = nullptr;
        ModuleTest::TearDown();
    }

    int32_t pick(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random_); }
    template <typename Pool>
    auto pick_from(const Pool& pool) {
        return pool[static_cast<size_t>(pick(static_cast<int32_t>(pool.size())))];
    }

    // A handle the module gave out (live, destroyed, of any kind), a boundary
    // integer or a small number, which is also a likely coordinate or count.
    int32_t integer() {
        switch (pick(10)) {
            case 0: case 1: case 2: case 3:
                if (!handles_.empty()) return pick_from(handles_);
                [[fallthrough]];
            case 4: case 5: case 6: return pick_from(kBoundaryIntegers);
            default: return std::uniform_int_distribution<int32_t>(-3, 40)(random_);
        }
    }

    int32_t image_side() { return pick(4) == 0 ? pick_from(kBoundaryIntegers) : pick_from(kImageSides); }

    // Graphs of files 0 to 2, numbers 0 to 3, mostly smaller than the images
    // that are copied into them; some numbers hold no graph at all.
    void remake_graph() {
        const int32_t file = pick(3);
        const int32_t number = pick(4);
        const int32_t width = pick(4) == 0 ? 0 : pick_from(kImageSides) / 2;
        const int32_t height = pick(4) == 0 ? 0 : pick_from(kImageSides) / 2;
        orvgfx_graph_new(file, number, width, height);
        log_.add("graph (" + std::to_string(file) + ", " + std::to_string(number) + ") made " +
                 std::to_string(width) + " x " + std::to_string(height));
    }

    // Fills the slots of one call; string slots get a fresh string with the
    // one use a call receives.
    std::vector<int32_t> arguments(const FunctionEntry& row, std::string& shown) {
        const std::string name = row.name;
        const std::string letters = row.parameter_types;
        const bool makes_image = name == "CVIMAGECOLORNEW" || name == "CVIMAGEGRAYNEW";
        std::vector<int32_t> slots;
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == 'S') {
                const std::string& text = pick_from(texts_);
                const StringId id = string_new(text.c_str());
                string_use(id);
                slots.push_back(id);
                shown += (i > 0 ? ", \"" : "\"") + text + "\"";
                continue;
            }
            slots.push_back(makes_image ? image_side() : integer());
            shown += (i > 0 ? ", " : "") + std::to_string(slots.back());
        }
        if (makes_image) {
            const int64_t pixels = int64_t{slots[0]} * slots[1];
            if (slots[0] > 0 && slots[1] > 0 && pixels > kLargestImage && pixels <= INT32_MAX) slots[1] = -slots[1];
        }
        return slots;
    }

    void run_random_calls();

    // Starts the camera thread on a still picture of a face and adds its
    // objects' handles, which scripts can guess (they come right after the
    // rectangle made before), to the handles the calls pick from.
    void start_camera_thread() {
        const int32_t before = call("CVRECTNEW", {1, 1, 1, 1});
        if (call_with_string("CVINITCAMERATHREAD", {7, 320, 240, 0}, 3, texts_[10]) != 1) return;
        for (int32_t guessed = before + 1; guessed <= before + 5; ++guessed) handles_.insert(handles_.end(), 8, guessed);
        log_.add("camera thread started; its handles " + std::to_string(before + 1) + " to " +
                 std::to_string(before + 5));
    }

    std::function<void(const FunctionEntry&)> after_call_;
    std::mt19937_64 random_;
    CallLog log_;
    std::vector<int32_t> handles_;
    std::vector<std::string> texts_;
};

TEST_F(HostileCaller, RandomCallsOverEveryRowLeaveNoStringAndNoFault) { run_random_calls(); }

// The same while the camera thread runs, with its guessed handles among the
// arguments; the first few random stops of the thread are followed by a new
// start (each start costs a detection).
TEST_F(HostileCaller, RandomCallsWithTheCameraThreadsHandlesLeaveNoFault) {
    const cv::Mat face = cv::imread(kMessi)(cv::Rect(150, 0, 300, 342));
    for (int i = 0; i < 2; ++i) cv::imwrite(temp_path("still_" + std::to_string(i) + ".png"), face);
    ::setenv("ORVEK_CAMERA_7", temp_path("still_%d.png").c_str(), 1);
    start_camera_thread();
    int restarts = 3;
    after_call_ = [&](const FunctionEntry& row) {
        if (std::string_view(row.name) == "CVUNLOADCAMERATHREAD" && restarts-- > 0) start_camera_thread();
    };
    run_random_calls();
    call("CVUNLOADCAMERATHREAD", {});
    ::unsetenv("ORVEK_CAMERA_7");
}

void HostileCaller::run_random_calls() {
    const auto& rows = module_->functions();
    ASSERT_EQ(rows.size(), 57u);
    std::vector<int> calls_per_row(rows.size(), 0);
    const int32_t strings_before = orvrtm_strings_alive();
    const int32_t violations_before = orvrtm_violations();
    for (int i = 0; i < 6; ++i) remake_graph();

    const auto calls = static_cast<int>(env_number("ORVEK_HOSTILE_CALLS", kDefaultCalls));
    for (int call = 0; call < calls; ++call) {
        if (pick(50) == 0) remake_graph();
        const size_t index = static_cast<size_t>(pick(static_cast<int32_t>(rows.size())));
        const FunctionEntry& row = *rows[index];
        std::string shown;
        std::vector<int32_t> slots = arguments(row, shown);
        log_.add(std::to_string(call) + ": " + row.name + "(" + shown + ")");
        const int32_t result = row.entry(nullptr, slots.empty() ? nullptr : slots.data());
        log_.calls.back() += " = " + std::to_string(result);
        if (after_call_) after_call_(row);
        ++calls_per_row[index];
        if (row.return_type == orvek::kReturnHandle && result != 0 && result != -1) handles_.push_back(result);

        ASSERT_EQ(orvrtm_strings_alive(), strings_before) << row.name << " left a string alive\n" << log_.text();
        ASSERT_EQ(orvrtm_violations(), violations_before) << row.name << " discarded a string it did not hold\n"
                                                          << log_.text();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(calls_per_row[i], 0) << rows[i]->name << " was never called; seed " << log_.seed;
    }
}

}  // namespace
}  // namespace orvekcv::testing
