/*
 * Tests parse_globals_declaration on texts whose lines take the exact form shown, INT, a name,
 * "=", a decimal value, then "; " and a newline. A good text yields one entry per line, in order
 * and with its value, down to INT32_MIN, and an empty text yields none. Each bad text must be
 * refused with invalid_argument.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "module_loader.h"

namespace {

TEST(GlobalsDeclaration, ReadsEveryLineInOrder) {
    const auto globals = orvek::parse_globals_declaration(
        "INT CAMERA_X = 0; \nINT CAMERA_Y = 0; \nINT CAMERA_WIDTH = 320; \nINT LOW = -2147483648; \n");
    ASSERT_EQ(globals.size(), 4u);
    EXPECT_EQ(globals[2].name, "CAMERA_WIDTH");
    EXPECT_EQ(globals[2].initial_value, 320);
    EXPECT_EQ(globals[3].initial_value, INT32_MIN);
    EXPECT_TRUE(orvek::parse_globals_declaration("").empty());
}

struct BadText {
    const char* name;
    const char* text;
    const char* problem;
};

class GlobalsDeclarationRejects : public testing::TestWithParam<BadText> {};

// The message must match word for word, the 1-based line included; any other exception type
// escapes the catch and fails the test.
TEST_P(GlobalsDeclarationRejects, NamesLineAndProblem) {
    try {
        orvek::parse_globals_declaration(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().problem);
    }
}

// The lambda turns each case's name field into the test name. The cases include a carriage return
// before the newline, a last line without its newline, and a name declared twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalsDeclarationRejects,
    testing::Values(
        BadText{"other_type", "FLOAT X = 1; \n", "globals declaration line 1: expected \"INT \""},
        BadText{"no_name", "INT  = 1; \n", "globals declaration line 1: expected a variable name"},
        BadText{"no_value", "INT X = ; \n", "globals declaration line 1: expected a decimal value in the 32-bit range"},
        BadText{"too_big", "INT X = 2147483648; \n",
                "globals declaration line 1: expected a decimal value in the 32-bit range"},
        BadText{"carriage_return", "INT X = 1; \r\n", "globals declaration line 1: expected \"; \\n\""},
        BadText{"last_line_open", "INT X = 1; \nINT Y = 2; ", "globals declaration line 2: expected \"; \\n\""},
        BadText{"twice", "INT X = 1; \nINT X = 2; \n", "globals declaration line 2: X is declared twice"}),
    [](const testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

}  // namespace
