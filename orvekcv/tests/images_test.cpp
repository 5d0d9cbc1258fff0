// Images: creation, files, pixels, rectangles and copies, checked against
// OpenCV doing the same on the same real pictures.
#include <algorithm>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

using ImageTest = ModuleTest;

// Colour images must report 3 channels and gray ones 1; the 17 x 1 gray image also shows that
// width and height are not swapped.
TEST_F(ImageTest, NewImagesHaveTheirSizeAndChannels) {
    const int32_t color = call("CVIMAGECOLORNEW", {320, 240});
    const int32_t gray = call("CVIMAGEGRAYNEW", {17, 1});
    ASSERT_GT(color, 0);
    ASSERT_GT(gray, 0);
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {color}), 320);
    EXPECT_EQ(call("CVIMAGEGETHEIGHT", {color}), 240);
    EXPECT_EQ(call("CVIMAGEGETCHANNELS", {color}), 3);
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {gray}), 17);
    EXPECT_EQ(call("CVIMAGEGETHEIGHT", {gray}), 1);
    EXPECT_EQ(call("CVIMAGEGETCHANNELS", {gray}), 1);
}

// One refused size; its name becomes the test's suffix through the name generator below.
struct SizeCase {
    const char* name;
    int32_t width, height;
};

class ImageSizeRefused : public ModuleTest, public ::testing::WithParamInterface<SizeCase> {};

// Both constructors must give 0, no handle, for every size in the list.
TEST_P(ImageSizeRefused, GivesNoImage) {
    EXPECT_EQ(call("CVIMAGECOLORNEW", {GetParam().width, GetParam().height}), 0);
    EXPECT_EQ(call("CVIMAGEGRAYNEW", {GetParam().width, GetParam().height}), 0);
}

// 65536 x 65536 is 4294967296 pixels, one more than the largest unsigned 32-bit value, so a pixel
// count kept in 32 bits wraps to 0; INT32_MAX squared overflows further still.
INSTANTIATE_TEST_SUITE_P(Cases, ImageSizeRefused,
                         ::testing::Values(SizeCase{"ZeroWidth", 0, 10}, SizeCase{"ZeroHeight", 10, 0},
                                           SizeCase{"NegativeWidth", -1, 10}, SizeCase{"NegativeHeight", 10, -5},
                                           SizeCase{"BeyondAddressableBytes", 65536, 65536},
                                           SizeCase{"LargestInts", INT32_MAX, INT32_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// load() goes through call_with_string, so this also checks that the file name's string was given
// up exactly once.
TEST_F(ImageTest, LoadsLikeOpenCVInColour) {
    const int32_t image = load(kMessi);
    ASSERT_GT(image, 0);
    EXPECT_TRUE(same_pixels(cv::imread(kMessi, cv::IMREAD_COLOR), get_image(image)));
}

// The file is first confirmed to be one channel on disk; the module must still give 3 channels,
// each equal to the gray sample, as cv::cvtColor with GRAY2BGR makes them.
TEST_F(ImageTest, GrayFileLoadsWithThreeChannels) {
    const cv::Mat gray = cv::imread(kMessi, cv::IMREAD_GRAYSCALE);
    const std::string file = temp_path("gray.png");
    ASSERT_TRUE(cv::imwrite(file, gray));
    ASSERT_EQ(cv::imread(file, cv::IMREAD_UNCHANGED).channels(), 1);
    const int32_t image = load(file);
    ASSERT_GT(image, 0);
    EXPECT_EQ(call("CVIMAGEGETCHANNELS", {image}), 3);
    cv::Mat expected;
    cv::cvtColor(gray, expected, cv::COLOR_GRAY2BGR);
    EXPECT_TRUE(same_pixels(expected, get_image(image)));
}

// How far a sample may come back from a gray picture saved in a format: 0 for
// the lossless ones; PBM keeps one bit, black for 0 and white for the rest.
struct FormatPrecision {
    // Appended to the file name, with its dot.
    const char* extension;
    // Bound on any one sample's absolute difference within a channel.
    int largest_difference;
    // Bound on the mean absolute difference over one channel.
    double mean_difference;
};

const std::vector<FormatPrecision> kFormats = {
    {".png", 0, 0},  {".bmp", 0, 0},  {".dib", 0, 0},  {".tiff", 0, 0}, {".tif", 0, 0},  {".webp", 0, 0},
    {".pgm", 0, 0},  {".pnm", 0, 0},  {".ppm", 0, 0},  {".pxm", 0, 0},  {".pfm", 0, 0},  {".sr", 0, 0},
    {".ras", 0, 0},  {".exr", 1, 0.5}, {".hdr", 1, 0.5}, {".pic", 1, 0.5}, {".jpg", 16, 1.0}, {".jpeg", 16, 1.0},
    {".jpe", 16, 1.0}, {".jp2", 8, 1.0}, {".pbm", 0, 0},
};

// Saved by the module in every format it can write, a gray picture loads
// back as 3 channels of 8 bits, each channel the gray samples. The float
// formats' decoders ignore the colour flag, so .pfm is the telling one.
TEST_F(ImageTest, GrayPictureSavedInEveryFormatLoadsAsColourBytes) {
    // A gradient of (x * 4 + y * 5) % 256: at the far corner, x = 63 and y = 47 give 487, which
    // wraps to 231, so the picture holds ramps as well as jumps from high values to low ones.
    cv::Mat gray(48, 64, CV_8UC1);
    for (int y = 0; y < gray.rows; ++y) {
        for (int x = 0; x < gray.cols; ++x) gray.at<uint8_t>(y, x) = static_cast<uint8_t>((x * 4 + y * 5) % 256);
    }
    const int32_t image = put_image(gray);
    std::vector<std::string> written;
    for (const FormatPrecision& format : kFormats) {
        SCOPED_TRACE(format.extension);
        const std::string file = temp_path(std::string("gray") + format.extension);
        save(image, file);
        // A format that wrote no file is skipped here; the check after the loop keeps the main
        // formats from being skipped silently.
        if (!std::filesystem::exists(file)) continue;  // no writer, or none for gray pictures
        written.push_back(format.extension);
        const int32_t loaded = load(file);
        ASSERT_GT(loaded, 0);
        ASSERT_EQ(call("CVIMAGEGETCHANNELS", {loaded}), 3);
        const cv::Mat pixels = get_image(loaded);
        ASSERT_EQ(pixels.type(), CV_8UC3);
        cv::Mat expected = gray;
        // gray != 0 gives 255 for every non-zero sample and 0 elsewhere, the one-bit picture that
        // PBM keeps.
        if (std::string(format.extension) == ".pbm") expected = (gray != 0);
        cv::Mat channels[3];
        // Each of the three channels is compared with the same expected gray picture.
        cv::split(pixels, channels);
        for (const cv::Mat& channel : channels) {
            cv::Mat difference;
            cv::absdiff(channel, expected, difference);
            double largest = 0;
            cv::minMaxLoc(difference, nullptr, &largest);
            EXPECT_LE(largest, format.largest_difference);
            EXPECT_LE(cv::mean(difference)[0], format.mean_difference);
        }
        // Each loaded copy is destroyed before the next format is tried.
        call("CVIMAGEDESTROY", {loaded});
    }
    for (const char* needed : {".png", ".jpg", ".pfm", ".pgm"}) {
        EXPECT_NE(std::find(written.begin(), written.end(), needed), written.end()) << needed << " was not written";
    }
}

// A missing file, plain text under a .png name, a folder and an empty name must each give 0.
TEST_F(ImageTest, UnreadableFilesGiveNoImage) {
    std::ofstream(temp_path("not-an-image.png")) << "plain text";
    for (const std::string& file : {temp_path("missing.png"), temp_path("not-an-image.png"), temp_dir_.string(),
                                    std::string()}) {
        EXPECT_EQ(load(file), 0) << "'" << file << "'";
    }
}

TEST_F(ImageTest, SavedFileHoldsTheImage) {
    const int32_t image = load(kMessi);
    const std::string file = temp_path("copy.png");
    save(image, file);
    EXPECT_TRUE(same_pixels(cv::imread(kMessi, cv::IMREAD_COLOR), cv::imread(file, cv::IMREAD_UNCHANGED)));

    const int32_t gray = put_image(cv::Mat(3, 4, CV_8UC1, cv::Scalar(9)));
    save(gray, temp_path("gray.png"));
    // The file is read unchanged, so one saved with one channel stays one channel and the type
    // check in same_pixels sees it.
    EXPECT_TRUE(same_pixels(cv::Mat(3, 4, CV_8UC1, cv::Scalar(9)), cv::imread(temp_path("gray.png"), cv::IMREAD_UNCHANGED)));
}

// Each of these still gives the file name's string up (checked by save()).
TEST_F(ImageTest, FailedSavesWriteNothing) {
    const int32_t image = call("CVIMAGECOLORNEW", {4, 4});
    // No extension, an unknown extension, a folder that does not exist, an empty name, and handle
    // 0, which names no image.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {image, temp_path("no-extension")},
        {image, temp_path("unknown.extension")},
        {image, temp_path("missing-folder/image.png")},
        {image, ""},
        {0, temp_path("no-image.png")},
    };
    for (const auto& [handle, file] : cases) {
        save(handle, file);
        // An empty name is no file to look for.
        if (!file.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file)) << file;
        }
    }
}

// After a destroy the handle reads -1, a second destroy does no harm, and the next image gets a
// larger handle, so the old one still names nothing.
TEST_F(ImageTest, DestroyedImageIsGoneForGood) {
    const int32_t image = call("CVIMAGECOLORNEW", {8, 8});
    call("CVIMAGEDESTROY", {image});
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {image}), -1);
    call("CVIMAGEDESTROY", {image});  // a second destroy finds nothing
    const int32_t next = call("CVIMAGECOLORNEW", {8, 8});
    EXPECT_GT(next, image);
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {image}), -1);
}

// Colour pixels pack as 0xRRGGBB: 0x123456 at (2, 1) is stored as blue 0x56, green 0x34 and red
// 0x12, and 0xFF0000FF keeps only its low 24 bits, 0x0000FF.
TEST_F(ImageTest, PixelPackingBothWays) {
    const int32_t color = call("CVIMAGECOLORNEW", {3, 2});
    call("CVIMAGESETPIXEL", {color, 2, 1, 0x123456});
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {color, 2, 1}), 0x123456);
    call("CVIMAGESETPIXEL", {color, 0, 0, static_cast<int32_t>(0xFF0000FFu)});  // top byte ignored
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {color, 0, 0}), 0x0000FF);
    const cv::Mat pixels = get_image(color);
    EXPECT_EQ(pixels.at<cv::Vec3b>(1, 2), cv::Vec3b(0x56, 0x34, 0x12));  // channel 0 is blue

    const int32_t gray = call("CVIMAGEGRAYNEW", {3, 2});
    call("CVIMAGESETPIXEL", {gray, 1, 1, 200});
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {gray, 1, 1}), 200);
    call("CVIMAGESETPIXEL", {gray, 1, 1, 0x1234});  // a gray image takes the low byte
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {gray, 1, 1}), 0x34);
}

// The image is 3 x 2, so (3, 0) and (0, 2) lie just past the edges, and the other points sit at
// the extremes of the integer range; every read must give -1, and the writes must leave every
// pixel as it was.
TEST_F(ImageTest, PixelsOutsideTheImageAreNeitherReadNorWritten) {
    const cv::Mat original(2, 3, CV_8UC3, cv::Scalar(1, 2, 3));
    const int32_t image = put_image(original);
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}}) {
        EXPECT_EQ(call("CVIMAGEGETPIXEL", {image, x, y}), -1) << x << "," << y;
        call("CVIMAGESETPIXEL", {image, x, y, 0});
    }
    EXPECT_TRUE(same_pixels(original, get_image(image)));
}

// The 120 x 90 region at (200, 50) must match OpenCV's crop of the same place exactly.
TEST_F(ImageTest, RectCopiesTheRegionAndLeavesTheSourceWhole) {
    const cv::Mat messi = cv::imread(kMessi, cv::IMREAD_COLOR);
    const int32_t source = load(kMessi);
    const int32_t rect = call("CVRECTNEW", {200, 50, 120, 90});
    const int32_t part = call("CVIMAGECOLORNEW", {120, 90});
    call("CVIMAGERECT", {source, rect, part});
    EXPECT_TRUE(same_pixels(messi(cv::Rect(200, 50, 120, 90)), get_image(part)));

    // No region of interest is left on the source: a copy takes all of it.
    const int32_t whole = call("CVIMAGECOLORNEW", {messi.cols, messi.rows});
    call("CVIMAGECOPY", {source, whole});
    EXPECT_TRUE(same_pixels(messi, get_image(whole)));
    EXPECT_EQ(call("CVIMAGEGETWIDTH", {source}), messi.cols);
}

struct RectCase {
    const char* name;
    int32_t x, y, width, height;       // rectangle in a 40 x 30 gray source
    // Size and channel count of the destination image.
    int32_t dest_width, dest_height, dest_channels;
};

class RectMisfit : public ModuleTest, public ::testing::WithParamInterface<RectCase> {};

// The source is all 200 and the destination all 7, so any write into the destination would show.
TEST_P(RectMisfit, LeavesTheDestinationUnchanged) {
    const RectCase& c = GetParam();
    const int32_t source = put_image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(200)));
    const cv::Mat before(c.dest_height, c.dest_width, CV_8UC(c.dest_channels), cv::Scalar(7, 7, 7));
    const int32_t destination = put_image(before);
    call("CVIMAGERECT", {source, call("CVRECTNEW", {c.x, c.y, c.width, c.height}), destination});
    EXPECT_TRUE(same_pixels(before, get_image(destination)));
}

// LeavesRight ends at 30 + 11 = 41, past the width of 40; LeavesBottom ends at 25 + 6 = 31, past
// the height of 30; FarCorner's INT32_MAX + 5 overflows; the last two fit the source but give a
// destination one column short or one with 3 channels.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMisfit,
    ::testing::Values(RectCase{"LeavesRight", 30, 0, 11, 10, 11, 10, 1}, RectCase{"LeavesBottom", 0, 25, 5, 6, 5, 6, 1},
                      RectCase{"NegativeCorner", -1, 0, 5, 5, 5, 5, 1},
                      RectCase{"NegativeWidth", 10, 10, -5, 5, 5, 5, 1}, RectCase{"Empty", -1, -1, -1, -1, 1, 1, 1},
                      RectCase{"FarCorner", INT32_MAX, INT32_MAX, 5, 5, 5, 5, 1},
                      RectCase{"DestinationTooSmall", 0, 0, 10, 10, 9, 10, 1},
                      RectCase{"DestinationInColour", 0, 0, 10, 10, 10, 10, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The 548 x 342 colour picture must not go into a 40 x 30 image, and a 40 x 30 colour image must
// not go into a gray one of the same size.
TEST_F(ImageTest, CopyNeedsTheSameSizeAndFormat) {
    const cv::Mat before(30, 40, CV_8UC3, cv::Scalar(1, 2, 3));
    const int32_t source = load(kMessi);
    const int32_t smaller = put_image(before);
    call("CVIMAGECOPY", {source, smaller});
    EXPECT_TRUE(same_pixels(before, get_image(smaller)));

    const cv::Mat gray_before(30, 40, CV_8UC1, cv::Scalar(4));
    const int32_t gray = put_image(gray_before);
    call("CVIMAGECOPY", {smaller, gray});
    EXPECT_TRUE(same_pixels(gray_before, get_image(gray)));
}

}  // namespace
}  // namespace orvekcv::testing
