// The filters on real pictures, against the same OpenCV calls made directly.
#include <sys/resource.h>

#include <algorithm>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

class FilterTest : public ModuleTest {
protected:
    // Order matters here: the picture must be read before gray_image() runs, since that sizes the
    // new image from color_mat_. gray_ ends up holding the module's own grey conversion and
    // gray_mat_ holds OpenCV's, so every test starts from two grey versions that
    // RgbToGrayMatchesOpenCV checks against each other.
    void SetUp() override {
        ModuleTest::SetUp();
        color_mat_ = cv::imread(kMessi, cv::IMREAD_COLOR);
        cv::cvtColor(color_mat_, gray_mat_, cv::COLOR_BGR2GRAY);
        color_ = load(kMessi);
        gray_ = gray_image();
        call("CVIMAGERGBTOGRAY", {color_, gray_});
    }

    // Both helpers pass width (cols) before height (rows), so each new image has the sample
    // picture's size. A 640-column, 480-row picture gives {640, 480}.
    int32_t gray_image() { return call("CVIMAGEGRAYNEW", {color_mat_.cols, color_mat_.rows}); }
    int32_t color_image() { return call("CVIMAGECOLORNEW", {color_mat_.cols, color_mat_.rows}); }

    // The OpenCV copies of the sample picture, used to build the expected results.
    cv::Mat color_mat_, gray_mat_;
    // Module handles for the same picture. They stay 0 until SetUp assigns them.
    int32_t color_ = 0, gray_ = 0;
};

TEST_F(FilterTest, RgbToGrayMatchesOpenCV) { EXPECT_TRUE(same_pixels(gray_mat_, get_image(gray_))); }

// name becomes the test's suffix, row is the function-table name called through the module, and
// type is the OpenCV threshold it must reproduce.
struct ThresholdCase {
    const char* name;
    const char* row;
    cv::ThresholdTypes type;
};

class Threshold : public FilterTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Threshold, MatchesOpenCVAtSeveralLevels) {
    // The levels include values outside 0..255 and the top edge. With THRESH_BINARY, level -1
    // turns every pixel to 255 and level 1000 turns every pixel to 0. At 254 only pixels of 255
    // stay set.
    for (int32_t level : {-1, 0, 100, 254, 255, 1000}) {
        SCOPED_TRACE("threshold " + std::to_string(level));
        // A fresh destination for each level keeps an earlier level's output from hiding a call
        // that wrote nothing.
        const int32_t destination = gray_image();
        call(GetParam().row, {gray_, level, destination});
        cv::Mat expected;
        cv::threshold(gray_mat_, expected, level, 255.0, GetParam().type);
        EXPECT_TRUE(same_pixels(expected, get_image(destination)));
    }
}

TEST_P(Threshold, ColourSourceLeavesTheDestinationUnchanged) {
    // The destination is filled with 5,6,7 rather than zeros, so an untouched destination can be
    // told apart from one that was overwritten.
    const cv::Mat before(color_mat_.size(), CV_8UC3, cv::Scalar(5, 6, 7));
    const int32_t destination = put_image(before);
    // A three-channel source must be refused by every threshold row: the destination keeps its
    // fill.
    call(GetParam().row, {color_, 100, destination});
    EXPECT_TRUE(same_pixels(before, get_image(destination)));
}

// The lambda turns each case's name into the test name, so names must stay unique and be valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Types, Threshold,
    ::testing::Values(ThresholdCase{"Upper", "CVIMAGETHRESHOLDUPPER", cv::THRESH_BINARY},
                      ThresholdCase{"Lower", "CVIMAGETHRESHOLDLOWER", cv::THRESH_BINARY_INV},
                      ThresholdCase{"Trunc", "CVIMAGETHRESHOLDTRUNC", cv::THRESH_TRUNC},
                      ThresholdCase{"ToZeroUpper", "CVIMAGETHRESHOLDTOZEROUPPER", cv::THRESH_TOZERO},
                      ThresholdCase{"ToZeroLower", "CVIMAGETHRESHOLDTOZEROLOWER", cv::THRESH_TOZERO_INV}),
    [](const auto& info) { return std::string(info.param.name); });

// Binary and inverse binary at the same level are complements. For a pixel of 120 and level 90,
// upper gives 255 and lower gives 0, so each pixel sums to exactly 255.
TEST_F(FilterTest, UpperAndLowerThresholdsAddUpTo255) {
    const int32_t upper = gray_image();
    const int32_t lower = gray_image();
    call("CVIMAGETHRESHOLDUPPER", {gray_, 90, upper});
    call("CVIMAGETHRESHOLDLOWER", {gray_, 90, lower});
    cv::Mat sum;
    // The sum is taken in CV_32S because an 8-bit add would saturate 255 + 255 to 255 and hide a
    // pixel set in both images.
    cv::add(get_image(upper), get_image(lower), sum, cv::noArray(), CV_32S);
    EXPECT_EQ(cv::countNonZero(sum != 255), 0);
}

TEST_F(FilterTest, AbsDiffMatchesOpenCV) {
    cv::Mat shifted_mat;
    // The default cv::Mat() kernel is the 3 x 3 rectangle applied once, matching the module's
    // dilate at one iteration.
    cv::dilate(color_mat_, shifted_mat, cv::Mat());
    const int32_t shifted = color_image();
    // The shifted operand comes from the module's own dilate, so a dilate mismatch would fail this
    // test as well.
    call("CVIMAGEDILATE", {color_, 1, shifted});
    const int32_t difference = color_image();
    call("CVIMAGEABSDIFF", {color_, shifted, difference});
    cv::Mat expected;
    cv::absdiff(color_mat_, shifted_mat, expected);
    EXPECT_TRUE(same_pixels(expected, get_image(difference)));

    const int32_t self = color_image();
    // The same handle as both operands must give all zeros.
    call("CVIMAGEABSDIFF", {color_, color_, self});
    EXPECT_TRUE(same_pixels(cv::Mat::zeros(color_mat_.size(), CV_8UC3), get_image(self)));
}

struct MorphologyCase {
    const char* name;
    const char* row;
    // MORPH_HITMISS is only a marker here and never reaches OpenCV: direct() dilates for any step
    // other than MORPH_ERODE.
    cv::MorphTypes first, second;  // MORPH_HITMISS: no second step
};

class Morphology : public FilterTest, public ::testing::WithParamInterface<MorphologyCase> {
protected:
    // Uses the 3 x 3 default kernel with a centred anchor and applies the step the given number of
    // times. With 0 iterations the expected result is whatever OpenCV returns for 0, and the
    // module must match it.
    static cv::Mat direct(const cv::Mat& source, cv::MorphTypes step, int iterations) {
        cv::Mat out;
        if (step == cv::MORPH_ERODE) cv::erode(source, out, cv::Mat(), cv::Point(-1, -1), iterations);
        else cv::dilate(source, out, cv::Mat(), cv::Point(-1, -1), iterations);
        return out;
    }
};

TEST_P(Morphology, MatchesOpenCVOnGrayAndColour) {
    const MorphologyCase& c = GetParam();
    for (bool gray : {true, false}) {
        for (int32_t iterations : {0, 1, 2}) {
            SCOPED_TRACE(std::string(gray ? "gray" : "colour") + ", iterations " + std::to_string(iterations));
            const cv::Mat& source_mat = gray ? gray_mat_ : color_mat_;
            // For open and close, both steps use the same count. Open at 2 is two erosions
            // followed by two dilations.
            cv::Mat expected = direct(source_mat, c.first, iterations);
            if (c.second != cv::MORPH_HITMISS) expected = direct(expected, c.second, iterations);
            const int32_t destination = gray ? gray_image() : color_image();
            // The source handle is chosen to match the channel count of the OpenCV reference.
            call(c.row, {gray ? gray_ : color_, iterations, destination});
            EXPECT_TRUE(same_pixels(expected, get_image(destination)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Morphology,
    ::testing::Values(MorphologyCase{"Erode", "CVIMAGEERODE", cv::MORPH_ERODE, cv::MORPH_HITMISS},
                      MorphologyCase{"Dilate", "CVIMAGEDILATE", cv::MORPH_DILATE, cv::MORPH_HITMISS},
                      MorphologyCase{"Open", "CVIMAGEOPEN", cv::MORPH_ERODE, cv::MORPH_DILATE},
                      MorphologyCase{"Close", "CVIMAGECLOSE", cv::MORPH_DILATE, cv::MORPH_ERODE}),
    [](const auto& info) { return std::string(info.param.name); });

// Open and close are their two steps done through the module, the second in place.
TEST_F(FilterTest, OpenAndCloseEqualTheirTwoSteps) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"CVIMAGEOPEN", "CVIMAGEERODE", "CVIMAGEDILATE"}, {"CVIMAGECLOSE", "CVIMAGEDILATE", "CVIMAGEERODE"}};
    // The second step writes into the same handle it reads from, so the module must give the same
    // result when source and destination are one image.
    for (const auto& [combined, first, second] : cases) {
        SCOPED_TRACE(combined);
        const int32_t at_once = gray_image();
        call(combined, {gray_, 2, at_once});
        const int32_t stepwise = gray_image();
        call(first, {gray_, 2, stepwise});
        call(second, {stepwise, 2, stepwise});
        EXPECT_TRUE(same_pixels(get_image(stepwise), get_image(at_once)));
    }
}

// Once the element covers the whole picture, more iterations change nothing:
// every pixel holds the picture's minimum after erosion.
TEST_F(ModuleTest, HugeIterationCountsErodeToTheMinimum) {
    // Random values are drawn from [20, 250), and one pixel is set to 3, so the minimum is 3 and
    // occurs at exactly one place.
    cv::Mat small(12, 9, CV_8UC1);
    cv::randu(small, 20, 250);
    small.at<uint8_t>(4, 7) = 3;
    const int32_t source = put_image(small);
    // The destination starts at 0, below the expected 3, so a call that leaves it untouched fails.
    const int32_t destination = put_image(cv::Mat(12, 9, CV_8UC1, cv::Scalar(0)));
    // INT32_MAX iterations must still finish and give the settled result: 3 everywhere.
    call("CVIMAGEERODE", {source, INT32_MAX, destination});
    EXPECT_TRUE(same_pixels(cv::Mat(12, 9, CV_8UC1, cv::Scalar(3)), get_image(destination)));
}

// The reference: the 3 x 3 element applied once per iteration. After as many
// repetitions as the image has rows and columns nothing changes any more.
cv::Mat repeated(const cv::Mat& source, const char* row, int32_t iterations) {
    const std::string name = row;
    // Erode and open begin with erosion; dilate and close begin with dilation. Open and close take
    // a second step of the other kind.
    const bool erode_first = name == "CVIMAGEERODE" || name == "CVIMAGEOPEN";
    const bool two_steps = name == "CVIMAGEOPEN" || name == "CVIMAGECLOSE";
    // Each 3 x 3 pass spreads an extreme by one pixel in each direction, so after cols + rows
    // passes nothing changes any more. A 12 x 9 picture caps the count at 21, which also turns
    // INT32_MAX into 21 passes. A count of 0 or less runs no pass and returns the clone.
    const int32_t times = std::min(iterations, source.cols + source.rows);
    cv::Mat out = source.clone();
    for (int step = 0; step < (two_steps ? 2 : 1); ++step) {
        // Step 0 erodes only when erode_first is set, and step 1 does the opposite.
        const bool erode = (step == 0) == erode_first;
        for (int32_t i = 0; i < times; ++i) {
            if (erode) cv::erode(out, out, cv::Mat());
            else cv::dilate(out, out, cv::Mat());
        }
    }
    return out;
}

// Every iteration count against the plain repetition, on thin, small and
// single-pixel pictures, gray and colour.
TEST_F(ModuleTest, MorphologyEqualsRepeatingTheSmallElement) {
    // A fixed seed keeps the pictures identical from run to run.
    cv::RNG random(8);
    // cv::Size takes width first: (23, 1) is one row of 23 pixels and (1, 17) is one column.
    for (const cv::Size size : {cv::Size(23, 1), cv::Size(1, 17), cv::Size(12, 9), cv::Size(2, 30), cv::Size(1, 1)}) {
        for (int type : {CV_8UC1, CV_8UC3}) {
            cv::Mat source(size, type);
            // The upper bound 256 is exclusive, so every byte value can occur.
            random.fill(source, cv::RNG::UNIFORM, 0, 256);
            const int32_t source_image = put_image(source);
            for (const char* row : {"CVIMAGEERODE", "CVIMAGEDILATE", "CVIMAGEOPEN", "CVIMAGECLOSE"}) {
                // The counts cluster around the picture sides (11, 12, 22, 23) to test where
                // repeating stops mattering, and then go past them.
                for (int32_t iterations : {0, 1, 2, 3, 5, 8, 11, 12, 22, 23, 40, INT32_MAX}) {
                    SCOPED_TRACE(std::string(row) + " " + std::to_string(size.width) + " x " +
                                 std::to_string(size.height) + " x " + std::to_string(CV_MAT_CN(type)) +
                                 ", iterations " + std::to_string(iterations));
                    // A zeroed destination is made for every call and destroyed after it, so
                    // handles don't pile up over the roughly thousand iterations.
                    const int32_t destination = put_image(cv::Mat::zeros(size, type));
                    call(row, {source_image, iterations, destination});
                    EXPECT_TRUE(same_pixels(repeated(source, row, iterations), get_image(destination)));
                    call("CVIMAGEDESTROY", {destination});
                }
            }
            call("CVIMAGEDESTROY", {source_image});
        }
    }
}

// Returns the process's peak resident set (in KiB on Linux). It is a high-water mark that never
// drops, so callers compare two readings.
long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Long thin pictures with as many iterations as they are long: the result is
// the line's extreme everywhere, and the process's peak stays far below what
// a square element of that reach would take (gigabytes).
TEST_F(ModuleTest, ThinImageMorphologyTakesMemoryInProportionToTheImage) {
    // Allows 256 MiB of peak growth, expressed in KiB.
    constexpr long kAllowedGrowthKib = 256 * 1024;
    for (const cv::Size size : {cv::Size(30000, 1), cv::Size(1, 30000), cv::Size(100000, 1)}) {
        for (const char* row : {"CVIMAGEDILATE", "CVIMAGEERODE", "CVIMAGECLOSE"}) {
            SCOPED_TRACE(std::string(row) + " " + std::to_string(size.width) + " x " + std::to_string(size.height));
            // The iteration count equals the line's length, enough for the extremes at the two
            // ends to reach every pixel.
            const int32_t length = std::max(size.width, size.height);
            const int32_t source = call("CVIMAGEGRAYNEW", {size.width, size.height});
            const int32_t destination = call("CVIMAGEGRAYNEW", {size.width, size.height});
            for (int32_t i = 0; i < length; ++i) {
                const int32_t x = size.width == 1 ? 0 : i;
                // Values fall in 40..239; i = 1 gives 40 + 7919 % 200 = 40 + 119 = 159. For i
                // below 100000, i * 7919 stays under 2^31.
                call("CVIMAGESETPIXEL", {source, x, size.height == 1 ? 0 : i, 40 + (i * 7919) % 200});
            }
            // The end pixels are set to 3 and 251, outside 40..239, so they are the unique minimum
            // and maximum.
            call("CVIMAGESETPIXEL", {source, 0, 0, 3});
            call("CVIMAGESETPIXEL", {source, size.width - 1, size.height - 1, 251});
            // Read just before the call, so only growth caused by the operation counts.
            const long before = peak_resident_kib();
            call(row, {source, length, destination});
            EXPECT_LT(peak_resident_kib() - before, kAllowedGrowthKib) << "peak resident memory grew too much";
            const uint8_t extreme = std::string(row) == "CVIMAGEERODE" ? 3 : 251;
            EXPECT_TRUE(same_pixels(cv::Mat(size, CV_8UC1, cv::Scalar(extreme)), get_image(destination)));
            call("CVIMAGEDESTROY", {source});
            call("CVIMAGEDESTROY", {destination});
        }
    }
}

struct MisfitCase {
    const char* name;
    const char* row;
    // Every case uses a source 40 wide and 30 high.
    int source_channels;  // of a 40 x 30 source
    int32_t number;       // threshold or iterations
    int dest_width, dest_channels;  // of a destination 30 rows high
};

class FilterMisfit : public ModuleTest, public ::testing::WithParamInterface<MisfitCase> {};

// The source is filled with 100,150,200 and the destination with 1,2,3. The row decides the
// argument shape: the conversion takes two handles, the difference takes the source twice, and the
// rest take a number between the handles.
TEST_P(FilterMisfit, LeavesTheDestinationUnchanged) {
    const MisfitCase& c = GetParam();
    const int32_t source = put_image(cv::Mat(30, 40, CV_8UC(c.source_channels), cv::Scalar(100, 150, 200)));
    const cv::Mat before(30, c.dest_width, CV_8UC(c.dest_channels), cv::Scalar(1, 2, 3));
    const int32_t destination = put_image(before);
    const std::string row = c.row;
    if (row == "CVIMAGERGBTOGRAY") {
        call(c.row, {source, destination});
    } else if (row == "CVIMAGEABSDIFF") {
        call(c.row, {source, source, destination});
    } else {
        call(c.row, {source, c.number, destination});
    }
    EXPECT_TRUE(same_pixels(before, get_image(destination)));
    // The width check also shows the destination was not reallocated to fit the source.
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {destination}), c.dest_width);
}

// Each case breaks one rule: the wrong channel count on either side, a destination width other
// than 40, or a negative iteration count down to INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterMisfit,
    ::testing::Values(MisfitCase{"GrayToGrayConversion", "CVIMAGERGBTOGRAY", 1, 0, 40, 1},
                      MisfitCase{"ConversionIntoColour", "CVIMAGERGBTOGRAY", 3, 0, 40, 3},
                      MisfitCase{"ConversionIntoSmaller", "CVIMAGERGBTOGRAY", 3, 0, 39, 1},
                      MisfitCase{"ThresholdIntoSmaller", "CVIMAGETHRESHOLDUPPER", 1, 100, 20, 1},
                      MisfitCase{"ThresholdIntoColour", "CVIMAGETHRESHOLDTRUNC", 1, 100, 40, 3},
                      MisfitCase{"AbsDiffIntoSmaller", "CVIMAGEABSDIFF", 3, 0, 41, 3},
                      MisfitCase{"AbsDiffIntoGray", "CVIMAGEABSDIFF", 3, 0, 40, 1},
                      MisfitCase{"ErodeIntoSmaller", "CVIMAGEERODE", 1, 1, 10, 1},
                      MisfitCase{"DilateIntoOtherFormat", "CVIMAGEDILATE", 3, 1, 40, 1},
                      MisfitCase{"OpenNegativeIterations", "CVIMAGEOPEN", 1, -1, 40, 1},
                      MisfitCase{"CloseMostNegativeIterations", "CVIMAGECLOSE", 3, INT32_MIN, 40, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvekcv::testing
