// The tracker on real pictures: detection against OpenCV's own detector with
// the same settings, following by template matching, and the cases that lose
// the object instead of failing.
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

// A plain rectangle with a defaulted == so that EXPECT_EQ can compare whole rectangles.
struct Rect4 {
    int32_t x, y, width, height;
    bool operator==(const Rect4&) const = default;
};

// Lets gtest print a Rect4 in failure messages.
std::ostream& operator<<(std::ostream& out, const Rect4& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// What the tests expect in a rectangle after the tracker loses the object or finds nothing.
const Rect4 kEmpty{-1, -1, -1, -1};

class TrackerTest : public ModuleTest {
protected:
    // Each test starts with a tracker built from the alt face cascade and messi5.jpg loaded; an
    // ASSERT here ends the test before its body runs.
    void SetUp() override {
        ModuleTest::SetUp();
        tracker_ = call_with_string("CVTRACKERNEW", {0}, 0, kFaceCascade);
        ASSERT_GT(tracker_, 0);
        messi_ = load(kMessi);
        ASSERT_GT(messi_, 0);
    }

    // Reads the four fields back through their getter rows, one call for each.
    Rect4 read(int32_t rect) {
        return {call("CVRECTGETX", {rect}), call("CVRECTGETY", {rect}), call("CVRECTGETWIDTH", {rect}),
                call("CVRECTGETHEIGHT", {rect})};
    }
    int32_t rect(const Rect4& r) { return call("CVRECTNEW", {r.x, r.y, r.width, r.height}); }
    int32_t tracking() { return call("CVTRACKERISTRACKING", {tracker_}); }

    // A detection on messi5.jpg, which holds one face: the tracker is tracking.
    int32_t detect_messi() {
        // The rectangle starts at kEmpty, so a matching result shows that the detection wrote it.
        const int32_t face = rect(kEmpty);
        call("CVTRACKERFINDPATTERN", {tracker_, messi_, face});
        EXPECT_EQ(tracking(), 1);
        return face;
    }

    int32_t tracker_ = 0;
    int32_t messi_ = 0;
};

// OpenCV's detector runs with scale 1.1, 1 neighbour, Canny pruning and a smallest size of 40 x
// 40, the same settings the tracker uses, so the rectangles can be equal; it must also find
// exactly one face.
TEST_F(TrackerTest, DetectionFindsTheFaceWhereOpenCVDoes) {
    cv::CascadeClassifier cascade(kFaceCascade);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(cv::imread(kMessi), found, 1.1, 1, cv::CASCADE_DO_CANNY_PRUNING, cv::Size(40, 40));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(call("CVTRACKERISTRACKING", {tracker_}), 0);
    const int32_t face = detect_messi();
    EXPECT_EQ(read(face), (Rect4{found[0].x, found[0].y, found[0].width, found[0].height}));
}

TEST_F(TrackerTest, NoFaceGivesTheEmptyRectangle) {
    // After a detection, a search in a 200 x 60 crop of the pitch, which holds no face, must stop
    // tracking and empty the rectangle.
    const int32_t face = detect_messi();
    const int32_t grass = call("CVIMAGECOLORNEW", {200, 60});
    const int32_t corner = rect({0, 280, 200, 60});  // the pitch below the players
    call("CVIMAGERECT", {messi_, corner, grass});
    call("CVTRACKERFINDPATTERN", {tracker_, grass, face});
    EXPECT_EQ(tracking(), 0);
    EXPECT_EQ(read(face), kEmpty);
}

TEST_F(TrackerTest, FollowingAnIdenticalFrameKeepsTheRectangle) {
    const int32_t face = detect_messi();
    const Rect4 detected = read(face);
    // The arguments are tracker, current frame, previous frame and rectangle; with both frames the
    // same, the rectangle must not move.
    call("CVTRACKERTRACKPATTERN", {tracker_, messi_, messi_, face});
    EXPECT_EQ(tracking(), 1);
    EXPECT_EQ(read(face), detected);
}

// The current frame is the picture moved 7 pixels right and 3 down: the
// rectangle moves with it and keeps its size.
TEST_F(TrackerTest, FollowingMovesTheRectangleWithThePicture) {
    const int32_t face = detect_messi();
    const Rect4 detected = read(face);
    const cv::Mat picture = cv::imread(kMessi);
    cv::Mat moved;
    // The matrix [1 0 7; 0 1 3] shifts every pixel 7 right and 3 down and keeps the picture's
    // size, so a face detected at (x, y) should be found at (x + 7, y + 3).
    cv::warpAffine(picture, moved, cv::Mat_<double>({2, 3}, {1, 0, 7, 0, 1, 3}), picture.size());
    const int32_t current = put_image(moved);
    call("CVTRACKERTRACKPATTERN", {tracker_, current, messi_, face});
    EXPECT_EQ(tracking(), 1);
    EXPECT_EQ(read(face), (Rect4{detected.x + 7, detected.y + 3, detected.width, detected.height}));
}

TEST_F(TrackerTest, FollowingIntoAnUnlikeFrameLosesTheFace) {
    const int32_t face = detect_messi();
    // Uniform noise the size of messi5.jpg, 548 x 342, so only the content differs and not the
    // size.
    cv::Mat noise(342, 548, CV_8UC3);
    cv::randu(noise, 0, 256);
    call("CVTRACKERTRACKPATTERN", {tracker_, put_image(noise), messi_, face});
    EXPECT_EQ(tracking(), 0);
    EXPECT_EQ(read(face), kEmpty);
}

// A restart clears only the tracking flag; the rectangle keeps the detection.
TEST_F(TrackerTest, RestartStopsTrackingAndKeepsTheRectangle) {
    const int32_t face = detect_messi();
    const Rect4 detected = read(face);
    call("CVTRACKERRESTART", {tracker_});
    EXPECT_EQ(tracking(), 0);
    EXPECT_EQ(read(face), detected);
}

struct LostCase {
    const char* name;
    Rect4 rect;
    int current_width, current_height;  // of the current image
};

class FollowingLoses : public TrackerTest, public ::testing::WithParamInterface<LostCase> {};

// messi5.jpg is 548 x 342.
TEST_P(FollowingLoses, InsteadOfFailing) {
    const LostCase& c = GetParam();
    // The detection comes first, so the tracker is tracking and a loss shows as a change to 0.
    detect_messi();
    const int32_t face = rect(c.rect);
    const int32_t current = call("CVIMAGECOLORNEW", {c.current_width, c.current_height});
    call("CVTRACKERTRACKPATTERN", {tracker_, current, messi_, face});
    EXPECT_EQ(tracking(), 0);
    EXPECT_EQ(read(face), kEmpty);
}

// PastTheRightEdge ends at 540 + 20 = 560 > 548 and PastTheBottom at 330 + 20 = 350 > 342;
// INT32_MAX - 5 + 20 overflows 32 bits; the last two cases fit messi5.jpg but not a current image
// only 60 wide or 30 tall.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowingLoses,
    ::testing::Values(LostCase{"EmptyRectangle", kEmpty, 548, 342},
                      LostCase{"ZeroWidth", {10, 10, 0, 20}, 548, 342},
                      LostCase{"NegativeHeight", {10, 10, 20, -5}, 548, 342},
                      LostCase{"NegativeCorner", {-1, 10, 20, 20}, 548, 342},
                      LostCase{"PastTheRightEdge", {540, 10, 20, 20}, 548, 342},
                      LostCase{"PastTheBottom", {10, 330, 20, 20}, 548, 342},
                      LostCase{"FarCornerOverflowing", {INT32_MAX - 5, 0, 20, 20}, 548, 342},
                      LostCase{"WiderThanTheCurrentImage", {0, 0, 100, 20}, 60, 342},
                      LostCase{"TallerThanTheCurrentImage", {0, 0, 20, 100}, 548, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackerTest, FollowingBetweenFormatsChangesNothing) {
    const int32_t face = detect_messi();
    const Rect4 detected = read(face);
    // A gray current frame against the colour previous one: tracking and the rectangle stay as
    // they were.
    const int32_t gray = call("CVIMAGEGRAYNEW", {548, 342});
    call("CVTRACKERTRACKPATTERN", {tracker_, gray, messi_, face});
    EXPECT_EQ(tracking(), 1);
    EXPECT_EQ(read(face), detected);
}

// Handles that name no tracker or no camera: 0, never issued, released, or
// of another kind. Each row does nothing and gives its failure value.
TEST_F(TrackerTest, TrackerAndCameraRowsIgnoreBadHandles) {
    const int32_t face = detect_messi();
    const Rect4 detected = read(face);
    const int32_t released = call("CVIMAGECOLORNEW", {4, 4});
    call("CVIMAGEDESTROY", {released});
    // The list is 0, a handle never issued, a destroyed image, a rectangle (the wrong kind) and a
    // negative number; each goes into every handle position in turn, and afterwards the tracker
    // must still be tracking with the same rectangle.
    for (int32_t bad : {0, 1 << 30, released, face, -3}) {
        SCOPED_TRACE(bad);
        call("CVTRACKERFINDPATTERN", {bad, messi_, face});
        call("CVTRACKERTRACKPATTERN", {bad, messi_, messi_, face});
        call("CVTRACKERRESTART", {bad});
        EXPECT_EQ(call("CVTRACKERISTRACKING", {bad}), -1);
        call("CVTRACKERFINDPATTERN", {tracker_, bad, face});
        call("CVTRACKERTRACKPATTERN", {tracker_, bad, messi_, face});
        call("CVTRACKERTRACKPATTERN", {tracker_, messi_, bad, face});
        call("CVCAMERASETSIZE", {bad, 320, 240});
        EXPECT_EQ(call("CVCAMERAGETWIDTH", {bad}), -1);
        EXPECT_EQ(call("CVCAMERAGETHEIGHT", {bad}), -1);
        call("CVCAMERAGETFRAME", {bad, messi_});
        call("CVCAMERADESTROY", {bad});
        EXPECT_EQ(tracking(), 1);
        EXPECT_EQ(read(face), detected);
    }
}

struct CascadeCase {
    const char* name;
    const char* content;  // null: no file at all
};

class TrackerNewRefuses : public ModuleTest, public ::testing::WithParamInterface<CascadeCase> {};

// A null content writes no file; every case must be refused with -3.
TEST_P(TrackerNewRefuses, WithMinusThree) {
    const std::string file = temp_path("cascade.xml");
    if (GetParam().content != nullptr) std::ofstream(file) << GetParam().content;
    EXPECT_EQ(call_with_string("CVTRACKERNEW", {0}, 0, file), -3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerNewRefuses,
    ::testing::Values(CascadeCase{"MissingFile", nullptr}, CascadeCase{"EmptyFile", ""},
                      CascadeCase{"NotXml", "hello"},
                      CascadeCase{"XmlWithoutCascade", "<?xml version=\"1.0\"?>\n<opencv_storage>\n<x>1</x>\n</opencv_storage>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CorruptionCase {
    const char* name;
    const char* original;  // the first occurrence of this text in the cascade
    const char* corrupted;  // is replaced by this
};

class CorruptCascade : public ModuleTest, public ::testing::WithParamInterface<CorruptionCase> {};

// Debian's default frontal-face cascade with one value changed, made afresh
// for the test: OpenCV reads each of these, and its detection then reads
// outside its tables.
TEST_P(CorruptCascade, IsRefusedWithMinusThree) {
    // The cascade is read whole, the first occurrence is replaced, and the result is written to
    // the test's folder; ASSERT_NE stops the test if the original text is missing from this
    // cascade.
    std::ifstream in(kDefaultFaceCascade);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(GetParam().original);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().original).size(), GetParam().corrupted);
    const std::string file = temp_path("corrupt.xml");
    std::ofstream(file) << text;
    EXPECT_EQ(call_with_string("CVTRACKERNEW", {0}, 0, file), -3);
}

// The first and last cases change the same text, its third number to 999999 or its second from -1
// to -7; the middle case names LBP as the feature type.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptCascade,
    ::testing::Values(
        CorruptionCase{"FeatureIndexOutOfRange", "0 -1 1 1.2396000325679779e-02", "0 -1 999999 1.2396000325679779e-02"},
        CorruptionCase{"FeatureTypeLbp", "<featureType>HAAR</featureType>", "<featureType>LBP</featureType>"},
        CorruptionCase{"LeafIndexOutOfRange", "0 -1 1 1.2396000325679779e-02", "0 -7 1 1.2396000325679779e-02"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder and an empty name are refused with -3, like a missing file.
TEST_F(ModuleTest, TrackerNewRefusesAFolderAndAnEmptyName) {
    EXPECT_EQ(call_with_string("CVTRACKERNEW", {0}, 0, temp_dir_.string()), -3);
    EXPECT_EQ(call_with_string("CVTRACKERNEW", {0}, 0, ""), -3);
}

}  // namespace
}  // namespace orvekcv::testing
