/*
 * Runs the module's rows from tests. Each test loads the module afresh and gets its own temporary
 * folder, and tear-down unloads the module, clears the graphs and removes the folder. Rows are
 * found by name and called with their arguments as an array of 32-bit slots; call_with_string
 * first makes a string with one use for its 'S' slot and checks afterwards that the row gave that
 * use up. put_image and get_image move an image between cv::Mat and the module one pixel per call,
 * with colour packed as 0xRRGGBB, and same_pixels compares the results sample by sample.
 */
#include "module_fixture.h"

#include <atomic>
#include <unistd.h>

#include "graph_storage.h"
#include "runtime_services.h"
#include "string_accounting.h"

namespace orvekcv::testing {

void ModuleTest::SetUp() {
    module_ = orvek::load_module("orvekcv", {ORVEKCV_MODULE_DIR}, {});
    // The process id and a counter shared by all tests in the process keep two tests, in one
    // process or in two, from sharing a folder.
    static std::atomic<int> counter{0};
    temp_dir_ = std::filesystem::temp_directory_path() /
                ("orvekcv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(temp_dir_);
}

void ModuleTest::TearDown() {
    module_.reset();
    orvgfx_graphs_clear();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during tear-down.
    std::filesystem::remove_all(temp_dir_, ignored);
}

int32_t ModuleTest::call(std::string_view name, std::initializer_list<int32_t> args) {
    const FunctionEntry* row = module_->function(name);
    if (row == nullptr) {
        ADD_FAILURE() << "no row " << name;
        // INT32_MIN is returned after the failure is recorded, so the caller still gets a number
        // back.
        return INT32_MIN;
    }
    // Three arguments need the types "III"; a row with an 'S' parameter fails here and belongs in
    // call_with_string.
    EXPECT_EQ(std::string(row->parameter_types), std::string(args.size(), 'I')) << name;
    std::vector<int32_t> slots(args);
    // With no arguments the row gets a null pointer rather than the data of an empty vector.
    return row->entry(nullptr, slots.empty() ? nullptr : slots.data());
}

int32_t ModuleTest::call_with_string(std::string_view name, std::vector<int32_t> args, size_t string_slot,
                                     const std::string& text) {
    const FunctionEntry* row = module_->function(name);
    if (row == nullptr) {
        ADD_FAILURE() << "no row " << name;
        return INT32_MIN;
    }
    EXPECT_EQ(row->parameter_types[string_slot], 'S') << name;
    const int32_t violations = orvrtm_violations();
    const StringId id = string_new(text.c_str());
    // The string starts with the one use handed to the row; once the row returns it must be dead
    // and the violation count unchanged, so the use was given up exactly once.
    string_use(id);
    args.at(string_slot) = id;
    const int32_t result = row->entry(nullptr, args.data());
    EXPECT_EQ(orvrtm_string_alive(id), 0) << name << " kept its string parameter \"" << text << "\"";
    EXPECT_EQ(orvrtm_violations(), violations) << name << " discarded a string it did not hold";
    return result;
}

int32_t ModuleTest::put_image(const cv::Mat& mat) {
    const bool gray = mat.type() == CV_8UC1;
    const int32_t image = call(gray ? "CVIMAGEGRAYNEW" : "CVIMAGECOLORNEW", {mat.cols, mat.rows});
    for (int y = 0; y < mat.rows; ++y) {
        for (int x = 0; x < mat.cols; ++x) {
            int32_t value = 0;
            if (gray) {
                value = mat.at<uint8_t>(y, x);
            } else {
                const cv::Vec3b p = mat.at<cv::Vec3b>(y, x);
                // Packs blue, green and red into 0xRRGGBB: BGR (1, 2, 3) gives 3 * 65536 + 2 * 256
                // + 1 = 0x030201.
                value = p[2] * 65536 + p[1] * 256 + p[0];
            }
            call("CVIMAGESETPIXEL", {image, x, y, value});
        }
    }
    return image;
}

cv::Mat ModuleTest::get_image(int32_t image) {
    const int32_t width = call("CVIMAGEGETWIDTH", {image});
    const int32_t height = call("CVIMAGEGETHEIGHT", {image});
    const int32_t channels = call("CVIMAGEGETCHANNELS", {image});
    // A bad handle gives -1 for the sizes; that case is failed here before any matrix is made.
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3)) {
        ADD_FAILURE() << "image " << image << " is " << width << " x " << height << " x " << channels;
        return {};
    }
    cv::Mat mat(height, width, CV_8UC(channels));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int32_t value = call("CVIMAGEGETPIXEL", {image, x, y});
            if (channels == 1) {
                mat.at<uint8_t>(y, x) = static_cast<uint8_t>(value);
            } else {
                mat.at<cv::Vec3b>(y, x) = cv::Vec3b(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
            }
        }
    }
    return mat;
}

::testing::AssertionResult same_pixels(const cv::Mat& expected, const cv::Mat& actual) {
    if (expected.size() != actual.size() || expected.type() != actual.type()) {
        return ::testing::AssertionFailure() << "expected " << expected.cols << " x " << expected.rows << " type "
                                             << expected.type() << ", got " << actual.cols << " x " << actual.rows
                                             << " type " << actual.type();
    }
    cv::Mat difference;
    cv::compare(expected, actual, difference, cv::CMP_NE);
    // Makes one channel of samples: in a 3-channel picture, a difference at pixel column 5,
    // channel 2 is found at sample column 17.
    difference = difference.reshape(1);
    std::vector<cv::Point> where;
    cv::findNonZero(difference, where);
    if (where.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where.size() << " samples differ, the first at sample column "
                                         << where[0].x << ", row " << where[0].y;
}

}  // namespace orvekcv::testing
