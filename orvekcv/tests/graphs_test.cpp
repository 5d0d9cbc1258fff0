// Copies between images and the runtime's graphs, through the real graph
// libraries of the runtime stand-in.
#include <opencv2/imgcodecs.hpp>

#include "graph_storage.h"
#include "module_fixture.h"
#include "runtime_services.h"

namespace orvekcv::testing {
namespace {

using GraphTest = ModuleTest;

// Reads the raw 32-bit value of pixel (x, y) in graph `graph` of file `file` through the runtime's
// own functions.
uint32_t graph_pixel(int32_t file, int32_t graph, int32_t x, int32_t y) {
    return gr_get_pixel(bitmap_get(file, graph), x, y);
}

TEST_F(GraphTest, ImageToGraphPacksOpaqueBgr) {
    orvgfx_graph_new(0, 1, 2, 1);
    cv::Mat pixels(1, 2, CV_8UC3);
    // In OpenCV's channel order this colour packs into the lowest byte. The second pixel shows
    // channel 2 landing in bits 16 to 23, and the top byte is always 0xFF.
    pixels.at<cv::Vec3b>(0, 0) = cv::Vec3b(255, 0, 0);  // channel 0 alone
    pixels.at<cv::Vec3b>(0, 1) = cv::Vec3b(0x56, 0x34, 0x12);
    call("CVIMAGETOGRAPH", {put_image(pixels), 1});
    EXPECT_EQ(graph_pixel(0, 1, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(graph_pixel(0, 1, 1, 0), 0xFF123456u);
}

TEST_F(GraphTest, ImageFromGraphDropsTheTopByte) {
    orvgfx_graph_new(3, 4, 1, 1);
    // A top byte of 0 reads the same as 0xFF. The second write shows that a top byte alone gives
    // black.
    gr_put_pixel(bitmap_get(3, 4), 0, 0, 0x00123456u);
    const int32_t image = call("CVIMAGECOLORNEW", {1, 1});
    call("CVIMAGEFROMGRAPH", {3, 4, image});
    EXPECT_EQ(get_image(image).at<cv::Vec3b>(0, 0), cv::Vec3b(0x56, 0x34, 0x12));
    gr_put_pixel(bitmap_get(3, 4), 0, 0, 0xAB000000u);
    call("CVIMAGEFROMGRAPH", {3, 4, image});
    EXPECT_EQ(get_image(image).at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 0));
}

TEST_F(GraphTest, RealPictureGoesThereAndBack) {
    const cv::Mat messi = cv::imread(kMessi, cv::IMREAD_COLOR);
    orvgfx_graph_new(0, 7, messi.cols, messi.rows);
    call("CVIMAGETOGRAPH", {load(kMessi), 7});
    for (int y = 0; y < messi.rows; ++y) {
        for (int x = 0; x < messi.cols; ++x) {
            const cv::Vec3b p = messi.at<cv::Vec3b>(y, x);
            // The expected packing is 0xFF on top, then channel 2, channel 1 and channel 0. ASSERT
            // stops at the first wrong pixel instead of reporting every one.
            const uint32_t expected = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            ASSERT_EQ(graph_pixel(0, 7, x, y), expected) << x << "," << y;
        }
    }
    const int32_t back = call("CVIMAGECOLORNEW", {messi.cols, messi.rows});
    call("CVIMAGEFROMGRAPH", {0, 7, back});
    EXPECT_TRUE(same_pixels(messi, get_image(back)));
}

TEST_F(GraphTest, GraphTakesTheImageSize) {
    orvgfx_graph_new(0, 2, 10, 10);
    // The 10 x 10 graph is resized to the 4 x 3 image; the new image is given as width, then
    // height.
    call("CVIMAGETOGRAPH", {call("CVIMAGECOLORNEW", {4, 3}), 2});
    EXPECT_EQ(bitmap_get(0, 2)->width, 4);
    EXPECT_EQ(bitmap_get(0, 2)->height, 3);
    // A graph smaller than the image takes its size too; pixels beyond its
    // storage are dropped by the runtime and nothing overruns.
    orvgfx_graph_new(0, 3, 2, 2);
    call("CVIMAGETOGRAPH", {put_image(cv::Mat(6, 5, CV_8UC3, cv::Scalar(1, 2, 3))), 3});
    EXPECT_EQ(bitmap_get(0, 3)->width, 5);
    EXPECT_EQ(bitmap_get(0, 3)->height, 6);
    // Scalar(1, 2, 3) packs channel 0 into the low byte: 0xFF030201.
    EXPECT_EQ(graph_pixel(0, 3, 1, 1), 0xFF030201u);
}

TEST_F(GraphTest, AlwaysWritesToFileZero) {
    orvgfx_graph_new(0, 5, 1, 1);
    // Graph 5 exists in both files, but only file 0's copy is written; file 1's pixel stays 0.
    orvgfx_graph_new(1, 5, 1, 1);
    call("CVIMAGETOGRAPH", {put_image(cv::Mat(1, 1, CV_8UC3, cv::Scalar(9, 9, 9))), 5});
    EXPECT_EQ(graph_pixel(0, 5, 0, 0), 0xFF090909u);
    EXPECT_EQ(graph_pixel(1, 5, 0, 0), 0u);
    // Only file 1 has graph 6: nothing is written anywhere.
    orvgfx_graph_new(1, 6, 1, 1);
    call("CVIMAGETOGRAPH", {put_image(cv::Mat(2, 2, CV_8UC3, cv::Scalar(9, 9, 9))), 6});
    EXPECT_EQ(bitmap_get(0, 6), nullptr);
    EXPECT_EQ(bitmap_get(1, 6)->width, 1);
    EXPECT_EQ(graph_pixel(1, 6, 0, 0), 0u);
}

// The grey byte is repeated into the three low bytes, and the top byte is set even for black: 0xC8
// becomes 0xFFC8C8C8 and 0 becomes 0xFF000000.
TEST_F(GraphTest, GrayImageIsWrittenAsGrayPixels) {
    orvgfx_graph_new(0, 1, 2, 1);
    cv::Mat gray(1, 2, CV_8UC1);
    gray.at<uint8_t>(0, 0) = 0;
    gray.at<uint8_t>(0, 1) = 0xC8;
    call("CVIMAGETOGRAPH", {put_image(gray), 1});
    EXPECT_EQ(graph_pixel(0, 1, 0, 0), 0xFF000000u);
    EXPECT_EQ(graph_pixel(0, 1, 1, 0), 0xFFC8C8C8u);
}

struct LuminanceCase {
    const char* name;
    uint32_t pixel;
    int expected;
};

class GrayFromGraph : public ModuleTest, public ::testing::WithParamInterface<LuminanceCase> {};

// Only pixel (1, 0) of the 2 x 1 graph is written, and the grey result is read back through
// CVIMAGEGETPIXEL. The Green case has a top byte of 0 and still gives 150, so the top byte plays
// no part. The HalfRoundsUp case lands exactly on 28.5 and rounds up to 29.
TEST_P(GrayFromGraph, TakesTheRoundedLuminance) {
    orvgfx_graph_new(2, 1, 2, 1);
    gr_put_pixel(bitmap_get(2, 1), 1, 0, GetParam().pixel);
    const int32_t image = call("CVIMAGEGRAYNEW", {2, 1});
    call("CVIMAGEFROMGRAPH", {2, 1, image});
    EXPECT_EQ(call("CVIMAGEGETPIXEL", {image, 1, 0}), GetParam().expected);
}

// 0.299 R + 0.587 G + 0.114 B: 76.245, 149.685, 29.07, 18.15, 255, 254.886 and 28.5.
INSTANTIATE_TEST_SUITE_P(Cases, GrayFromGraph,
                         ::testing::Values(LuminanceCase{"Red", 0xFFFF0000u, 76},
                                           LuminanceCase{"Green", 0x0000FF00u, 150},
                                           LuminanceCase{"Blue", 0xFF0000FFu, 29},
                                           LuminanceCase{"Mixed", 0xFF0A141Eu, 18},
                                           LuminanceCase{"White", 0xFFFFFFFFu, 255},
                                           LuminanceCase{"AlmostWhite", 0xFFFFFFFEu, 255},
                                           LuminanceCase{"HalfRoundsUp", 0xFF0000FAu, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphTest, MissingOrSmallGraphsAreHandledSafely) {
    const cv::Mat before(4, 5, CV_8UC3, cv::Scalar(7, 8, 9));
    const int32_t image = put_image(before);
    // File 0 has no graph 9 yet. Reading from it leaves the image as it was, and writing to it
    // creates no graph.
    call("CVIMAGEFROMGRAPH", {9, 9, image});  // no such graph: unchanged
    EXPECT_TRUE(same_pixels(before, get_image(image)));
    call("CVIMAGETOGRAPH", {image, 9});
    EXPECT_EQ(bitmap_get(0, 9), nullptr);

    // A graph of 2 x 2: the rest of the image reads as the runtime's 0.
    orvgfx_graph_new(0, 8, 2, 2);
    // Pixel (1, 1) becomes Vec3b(3, 2, 1) because the low byte goes to channel 0. Every pixel
    // outside the 2 x 2 graph reads as 0, so the rest of the 5 x 4 image turns black.
    gr_put_pixel(bitmap_get(0, 8), 1, 1, 0xFF010203u);
    call("CVIMAGEFROMGRAPH", {0, 8, image});
    cv::Mat expected(4, 5, CV_8UC3, cv::Scalar(0, 0, 0));
    expected.at<cv::Vec3b>(1, 1) = cv::Vec3b(3, 2, 1);
    EXPECT_TRUE(same_pixels(expected, get_image(image)));
}

}  // namespace
}  // namespace orvekcv::testing
