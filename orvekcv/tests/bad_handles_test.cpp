// Handles that name nothing usable: 0, never issued, destroyed, or of another
// kind. Every row must do nothing and return its failure value, even where
// the other arguments would have made the call succeed.
#include <optional>
#include <tuple>

#include "graph_storage.h"
#include "module_fixture.h"
#include "runtime_services.h"

namespace orvekcv::testing {
namespace {

// Placeholders in a case's arguments, replaced by real handles at run time.
enum Token : int32_t {
    // Tokens are large negative values, so resolve cannot mistake an ordinary argument such as
    // 100, 1 or 5 for one; any value that is not a token passes through unchanged.
    kBadColor = -1000001,  // a bad handle where a colour belongs
    kBadRect = -1000002,
    kBadImage = -1000003,
    kColor = -1000010,     // the fixture's valid objects
    kRect = -1000011,
    kSource = -1000012,    // colour image, 4 x 4
    kDest = -1000013,      // colour image, 4 x 4
    kGraySource = -1000014,
    kGrayDest = -1000015,
};

// Four ways a handle can name nothing usable: 0, which failed image creators return; 1 << 30; an
// image handle already destroyed in SetUp; and a live object of another kind, which only a lookup
// that checks the kind as well as the number rejects.
enum class BadKind { Zero, NeverIssued, Destroyed, OtherKind };

struct Case {
    const char* name;
    const char* row;
    std::vector<int32_t> args;
    // Empty for kReturnNone rows, whose return is not checked; getters expect -1, but
    // CVRECTISVALID expects 0.
    std::optional<int32_t> result;  // for rows with a result
};

// A row with several handle slots gets one case per slot, with live objects of a fitting format in
// the others (gray images where a threshold or gray conversion writes gray), so that the bad
// handle alone can stop the call.
const std::vector<Case> kCases = {
    {"ColorGetR", "CVCOLORGETR", {kBadColor}, -1},
    {"ColorGetG", "CVCOLORGETG", {kBadColor}, -1},
    {"ColorGetB", "CVCOLORGETB", {kBadColor}, -1},
    {"ColorGetGray", "CVCOLORGETGRAY", {kBadColor}, -1},
    {"ColorSetColor", "CVCOLORSETCOLOR", {kBadColor, 1, 2, 3}, {}},
    {"ColorSetR", "CVCOLORSETR", {kBadColor, 5}, {}},
    {"ColorSetG", "CVCOLORSETG", {kBadColor, 5}, {}},
    {"ColorSetB", "CVCOLORSETB", {kBadColor, 5}, {}},
    {"ColorSetGray", "CVCOLORSETGRAY", {kBadColor, 5}, {}},
    {"RectGetX", "CVRECTGETX", {kBadRect}, -1},
    {"RectGetY", "CVRECTGETY", {kBadRect}, -1},
    {"RectGetWidth", "CVRECTGETWIDTH", {kBadRect}, -1},
    {"RectGetHeight", "CVRECTGETHEIGHT", {kBadRect}, -1},
    {"RectGetCenterX", "CVRECTGETCENTERX", {kBadRect}, -1},
    {"RectGetCenterY", "CVRECTGETCENTERY", {kBadRect}, -1},
    {"RectIsValid", "CVRECTISVALID", {kBadRect}, 0},
    {"ImageGetWidth", "CVIMAGEGETWIDTH", {kBadImage}, -1},
    {"ImageGetHeight", "CVIMAGEGETHEIGHT", {kBadImage}, -1},
    {"ImageGetChannels", "CVIMAGEGETCHANNELS", {kBadImage}, -1},
    {"ImageDestroy", "CVIMAGEDESTROY", {kBadImage}, {}},
    {"ImageGetPixel", "CVIMAGEGETPIXEL", {kBadImage, 0, 0}, -1},
    {"ImageSetPixel", "CVIMAGESETPIXEL", {kBadImage, 0, 0, 5}, {}},
    {"ImageRectSource", "CVIMAGERECT", {kBadImage, kRect, kDest}, {}},
    {"ImageRectRect", "CVIMAGERECT", {kSource, kBadRect, kDest}, {}},
    {"ImageRectDestination", "CVIMAGERECT", {kSource, kRect, kBadImage}, {}},
    {"ImageCopySource", "CVIMAGECOPY", {kBadImage, kDest}, {}},
    {"ImageCopyDestination", "CVIMAGECOPY", {kSource, kBadImage}, {}},
    {"RgbToGraySource", "CVIMAGERGBTOGRAY", {kBadImage, kGrayDest}, {}},
    {"RgbToGrayDestination", "CVIMAGERGBTOGRAY", {kSource, kBadImage}, {}},
    {"ThresholdUpperSource", "CVIMAGETHRESHOLDUPPER", {kBadImage, 100, kGrayDest}, {}},
    {"ThresholdLowerDestination", "CVIMAGETHRESHOLDLOWER", {kGraySource, 100, kBadImage}, {}},
    {"ThresholdTruncSource", "CVIMAGETHRESHOLDTRUNC", {kBadImage, 100, kGrayDest}, {}},
    {"ThresholdToZeroUpperSource", "CVIMAGETHRESHOLDTOZEROUPPER", {kBadImage, 100, kGrayDest}, {}},
    {"ThresholdToZeroLowerDestination", "CVIMAGETHRESHOLDTOZEROLOWER", {kGraySource, 100, kBadImage}, {}},
    {"AbsDiffFirst", "CVIMAGEABSDIFF", {kBadImage, kSource, kDest}, {}},
    {"AbsDiffSecond", "CVIMAGEABSDIFF", {kSource, kBadImage, kDest}, {}},
    {"AbsDiffDestination", "CVIMAGEABSDIFF", {kSource, kSource, kBadImage}, {}},
    {"ErodeSource", "CVIMAGEERODE", {kBadImage, 1, kDest}, {}},
    {"DilateDestination", "CVIMAGEDILATE", {kSource, 1, kBadImage}, {}},
    {"OpenSource", "CVIMAGEOPEN", {kBadImage, 1, kDest}, {}},
    {"CloseDestination", "CVIMAGECLOSE", {kSource, 1, kBadImage}, {}},
    {"ImageToGraph", "CVIMAGETOGRAPH", {kBadImage, 1}, {}},
    {"ImageFromGraph", "CVIMAGEFROMGRAPH", {0, 1, kBadImage}, {}},
};

// Each test pairs one case with one BadKind, giving 43 cases by 4 kinds, or 172 tests, each with
// its own objects from SetUp.
class BadHandle : public ModuleTest, public ::testing::WithParamInterface<std::tuple<Case, BadKind>> {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // Colour 10, 20, 30 and a 4 x 4 rectangle at the origin, read back after the call.
        color_ = call("CVCOLORNEWRGB", {10, 20, 30});
        rect_ = call("CVRECTNEW", {0, 0, 4, 4});
        source_ = put_image(source_mat_);
        dest_ = put_image(dest_mat_);
        gray_source_ = put_image(gray_source_mat_);
        gray_dest_ = put_image(gray_dest_mat_);
        // Made and destroyed at once, so destroyed_ is an image handle the registry no longer
        // holds.
        destroyed_ = call("CVIMAGECOLORNEW", {4, 4});
        call("CVIMAGEDESTROY", {destroyed_});
        // This is the graph bitmap_get(0, 1) reads at the end.
        orvgfx_graph_new(0, 1, 4, 4);
    }

    int32_t bad_handle(Token slot) const {
        switch (std::get<BadKind>(GetParam())) {
            case BadKind::Zero: return 0;
            case BadKind::NeverIssued: return 1 << 30;
            case BadKind::Destroyed: return destroyed_;
            // An image slot gets the rectangle and a colour or rectangle slot gets the colour
            // image; both are live, so only a kind check turns them away.
            case BadKind::OtherKind: return slot == kBadImage ? rect_ : source_;
        }
        return 0;
    }

    // For example, {kSource, kBadImage} under BadKind::Zero becomes {source_, 0}.
    int32_t resolve(int32_t arg) const {
        switch (arg) {
            case kBadColor: case kBadRect: case kBadImage: return bad_handle(static_cast<Token>(arg));
            case kColor: return color_;
            case kRect: return rect_;
            case kSource: return source_;
            case kDest: return dest_;
            case kGraySource: return gray_source_;
            case kGrayDest: return gray_dest_;
            default: return arg;
        }
    }

    // Distinct fills, such as 200, 100, 50 against 1, 2, 3, so that any write into a source or
    // destination shows in the final comparisons.
    const cv::Mat source_mat_ = cv::Mat(4, 4, CV_8UC3, cv::Scalar(200, 100, 50));
    const cv::Mat dest_mat_ = cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat gray_source_mat_ = cv::Mat(4, 4, CV_8UC1, cv::Scalar(180));
    const cv::Mat gray_dest_mat_ = cv::Mat(4, 4, CV_8UC1, cv::Scalar(4));
    int32_t color_ = 0, rect_ = 0, source_ = 0, dest_ = 0, gray_source_ = 0, gray_dest_ = 0, destroyed_ = 0;
};

TEST_P(BadHandle, DoesNothingAndFails) {
    const Case& c = std::get<Case>(GetParam());
    const FunctionEntry* row = module_->function(c.row);
    ASSERT_NE(row, nullptr);
    // A row whose letter count changed fails here rather than reading past the slots.
    ASSERT_EQ(std::string(row->parameter_types).size(), c.args.size());
    std::vector<int32_t> slots;
    for (int32_t arg : c.args) slots.push_back(resolve(arg));
    // Calls the row's function directly with a null instance, which is unused, so the slots go in
    // exactly as resolved.
    const int32_t result = row->entry(nullptr, slots.data());
    if (c.result) {
        EXPECT_EQ(result, *c.result);
    }

    // Whatever the row, no fixture object may have changed, including those in the case's valid
    // slots.
    EXPECT_EQ(call("CVCOLORGETR", {color_}), 10);
    EXPECT_EQ(call("CVCOLORGETG", {color_}), 20);
    EXPECT_EQ(call("CVCOLORGETB", {color_}), 30);
    EXPECT_EQ(call("CVRECTGETWIDTH", {rect_}), 4);
    EXPECT_TRUE(same_pixels(source_mat_, get_image(source_)));
    EXPECT_TRUE(same_pixels(dest_mat_, get_image(dest_)));
    EXPECT_TRUE(same_pixels(gray_source_mat_, get_image(gray_source_)));
    EXPECT_TRUE(same_pixels(gray_dest_mat_, get_image(gray_dest_)));
    // The graph rows must not have drawn into the graph, whose corner still reads 0.
    EXPECT_EQ(gr_get_pixel(bitmap_get(0, 1), 0, 0), 0u);
}

// For example, ColorGetR with BadKind::Destroyed is named ColorGetR_Destroyed; kinds is indexed by
// the enumerator, so it must keep BadKind's order.
std::string case_name(const ::testing::TestParamInfo<std::tuple<Case, BadKind>>& info) {
    static const char* kinds[] = {"Zero", "NeverIssued", "Destroyed", "OtherKind"};
    return std::string(std::get<Case>(info.param).name) + "_" + kinds[static_cast<int>(std::get<BadKind>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Rows, BadHandle,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(BadKind::Zero, BadKind::NeverIssued,
                                                              BadKind::Destroyed, BadKind::OtherKind)),
                         case_name);

}  // namespace
}  // namespace orvekcv::testing
