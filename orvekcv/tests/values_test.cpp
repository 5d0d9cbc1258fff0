// Colours and rectangles through their rows.
#include <climits>
#include <ostream>

#include "module_fixture.h"

namespace orvekcv::testing {
namespace {

using ColorTest = ModuleTest;

struct Components {
    int32_t r, g, b, gray;
    bool operator==(const Components&) const = default;
};

// Googletest finds this PrintTo by argument lookup and uses it to show a Components value when an
// EXPECT_EQ on it fails.
void PrintTo(const Components& c, std::ostream* out) {
    *out << "r " << c.r << ", g " << c.g << ", b " << c.b << ", gray " << c.gray;
}

class ColorValues : public ColorTest {
protected:
    // Reads the four components with four separate calls, in the order r, g, b, gray, so one
    // comparison checks all of them.
    Components read(int32_t color) {
        return {call("CVCOLORGETR", {color}), call("CVCOLORGETG", {color}), call("CVCOLORGETB", {color}),
                call("CVCOLORGETGRAY", {color})};
    }
};

TEST_F(ColorValues, NewColoursTakeTheirArguments) {
    const int32_t rgb = call("CVCOLORNEWRGB", {10, 20, 30});
    ASSERT_GT(rgb, 0);
    // Gray reads 30, the blue value, and not an average of the three, so gray follows b.
    EXPECT_EQ(read(rgb), (Components{10, 20, 30, 30}));
    const int32_t gray = call("CVCOLORNEWGRAY", {77});
    ASSERT_GT(gray, 0);
    EXPECT_EQ(read(gray), (Components{77, 77, 77, 77}));
    // Each new colour gets its own positive handle.
    EXPECT_NE(rgb, gray);
}

// Each step compares all four components, so a setter that touched another component would fail
// here. SETGRAY writes b, and SETB moves gray with it.
TEST_F(ColorValues, SettersChangeOnlyTheirComponents) {
    const int32_t color = call("CVCOLORNEWRGB", {0, 0, 0});
    call("CVCOLORSETCOLOR", {color, 10, 20, 30});
    EXPECT_EQ(read(color), (Components{10, 20, 30, 30}));
    call("CVCOLORSETGRAY", {color, 7});
    EXPECT_EQ(read(color), (Components{10, 20, 7, 7}));
    call("CVCOLORSETR", {color, 1});
    EXPECT_EQ(read(color), (Components{1, 20, 7, 7}));
    call("CVCOLORSETG", {color, 2});
    EXPECT_EQ(read(color), (Components{1, 2, 7, 7}));
    call("CVCOLORSETB", {color, 3});
    EXPECT_EQ(read(color), (Components{1, 2, 3, 3}));
}

TEST_F(ColorValues, ValuesOutsideTheByteRangeReadBackUnchanged) {
    const int32_t color = call("CVCOLORNEWGRAY", {0});
    // Nothing is clamped to 0..255: negative values and the int32 extremes are stored as given.
    call("CVCOLORSETCOLOR", {color, -5, INT_MIN, INT_MAX});
    EXPECT_EQ(read(color), (Components{-5, INT_MIN, INT_MAX, INT_MAX}));
    call("CVCOLORSETGRAY", {color, -300});
    EXPECT_EQ(read(color), (Components{-5, INT_MIN, -300, -300}));
}

using RectTest = ModuleTest;

TEST_F(RectTest, KeepsItsFourValues) {
    // Negative width and height are kept as given, not normalised.
    const int32_t rect = call("CVRECTNEW", {-3, 4, 50, -60});
    ASSERT_GT(rect, 0);
    EXPECT_EQ(call("CVRECTGETX", {rect}), -3);
    EXPECT_EQ(call("CVRECTGETY", {rect}), 4);
    EXPECT_EQ(call("CVRECTGETWIDTH", {rect}), 50);
    EXPECT_EQ(call("CVRECTGETHEIGHT", {rect}), -60);
}

// One origin and one size serve both axes, so a single expected centre checks X and Y alike.
struct CenterCase {
    const char* name;
    int32_t origin, size, center;
};

class RectCenter : public ModuleTest, public ::testing::WithParamInterface<CenterCase> {};

// The same rule on both axes: origin + size / 2, truncated toward zero.
TEST_P(RectCenter, OnBothAxes) {
    const CenterCase& c = GetParam();
    const int32_t rect = call("CVRECTNEW", {c.origin, c.origin, c.size, c.size});
    EXPECT_EQ(call("CVRECTGETCENTERX", {rect}), c.center);
    EXPECT_EQ(call("CVRECTGETCENTERY", {rect}), c.center);
}

// Traced: 10 + 5/2 = 12; 10 + (-5)/2 = 8; 0 + (-7)/2 = -3; -1 + (-1)/2 = -1. INT_MAX + 2 and
// INT_MIN - 2 would overflow, and they are expected to stop at the limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCenter,
    ::testing::Values(CenterCase{"OddWidth", 10, 5, 12}, CenterCase{"NegativeWidth", 10, -5, 8},
                      CenterCase{"NegativeOddWidthTruncatesTowardZero", 0, -7, -3},
                      CenterCase{"EmptyRectangle", -1, -1, -1},
                      CenterCase{"ClampedAtTheTop", INT_MAX, 4, INT_MAX},
                      CenterCase{"ClampedAtTheBottom", INT_MIN, -4, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

// `valid` is the exact integer CVRECTISVALID must return, 1 or 0.
struct ValidityCase {
    const char* name;
    int32_t x, y, width, height;
    int32_t valid;
};

class RectValidity : public ModuleTest, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(RectValidity, OnlyAllMinusOneIsEmpty) {
    const ValidityCase& c = GetParam();
    // The handle from CVRECTNEW goes straight into CVRECTISVALID, so only the four values decide
    // the result.
    EXPECT_EQ(call("CVRECTISVALID", {call("CVRECTNEW", {c.x, c.y, c.width, c.height})}), c.valid);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectValidity,
                         ::testing::Values(ValidityCase{"Empty", -1, -1, -1, -1, 0},
                                           ValidityCase{"LastValueZero", -1, -1, -1, 0, 1},
                                           ValidityCase{"AllZero", 0, 0, 0, 0, 1},
                                           ValidityCase{"Ordinary", 5, 6, 7, 8, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Handles from CVRECTNEW are asserted positive elsewhere, so 0 names no rectangle and must report
// 0.
TEST_F(RectTest, HandleZeroIsNoValidRectangle) { EXPECT_EQ(call("CVRECTISVALID", {0}), 0); }

}  // namespace
}  // namespace orvekcv::testing
