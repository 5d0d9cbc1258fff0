/*
 * Tests ParseDecimal, which reads a whole display or typed text as a double under a given set of
 * separators or throws ConversionError. Accepted texts are compared by value and by sign bit, and
 * rejected ones must throw with a message that quotes the text unchanged.
 */
#include "engine/parse_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "separator_settings.h"

namespace valuepad {
namespace {

struct AcceptedCase {
  const char* Name;
  const char* Text;
  NumberSettings Settings;
  double Expected;
};

void PrintTo(const AcceptedCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ParseDecimalAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(ParseDecimalAccepts, GivesNearestDouble) {
  const AcceptedCase& Case = GetParam();
  const double Value = ParseDecimal(Case.Text, Case.Settings);
  EXPECT_EQ(Value, Case.Expected);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared separately for the
  // signed-zero cases.
  EXPECT_EQ(std::signbit(Value), std::signbit(Case.Expected));
}

constexpr double Max = std::numeric_limits<double>::max();

// Out-of-range texts are expected to clamp: -1E400 reads as -Max, -1E-400 as -0.0, and 2E-324,
// below half of denorm_min (about 2.47E-324), as zero. The shown text 1.79769313486232E308 lies
// slightly above Max yet reads back as Max. Spaces may stand on both sides and a tab before the
// number, but the rejected table refuses a trailing tab.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalAccepts,
    testing::Values(
        AcceptedCase{"Integer", "42", Point, 42},
        AcceptedCase{"TrailingPoint", "12.", Point, 12},
        AcceptedCase{"LeadingPoint", ".5", Point, 0.5},
        AcceptedCase{"NegativeZero", "-0", Point, -0.0},
        AcceptedCase{"PlusSign", "+7", Point, 7},
        AcceptedCase{"Exponent", "1E20", Point, 1e20},
        AcceptedCase{"LowerCaseSignedExponent", "2.5e-3", Point, 0.0025},
        AcceptedCase{"PlusExponent", "1E+2", Point, 100},
        AcceptedCase{"PointBeforeExponent", "1.E2", Point, 100},
        AcceptedCase{"EntryWithLeadingMinusAndZero", "-05", Point, -5},
        AcceptedCase{"SpacesAround", "  3.5  ", Point, 3.5},
        AcceptedCase{"LeadingTab", "\t3", Point, 3},
        AcceptedCase{"ShownThird", "0.33333333333333", Point, 0.33333333333333},
        AcceptedCase{"NearestDoubleOfLongText", "0.1000000000000000055511151231257827", Point, 0.1},
        AcceptedCase{"ShownLargestDoubleReadsAsLargest", "1.79769313486232E308", Point, Max},
        AcceptedCase{"NegativeBeyondRangeReadsAsLargest", "-1E400", Point, -Max},
        AcceptedCase{"HugeExponentReadsAsLargest", "1E99999999999999999999", Point, Max},
        AcceptedCase{"ShownSmallestSubnormal", "4.94065645841247E-324", Point,
                     std::numeric_limits<double>::denorm_min()},
        AcceptedCase{"BelowHalfSubnormalReadsAsZero", "2E-324", Point, 0.0},
        AcceptedCase{"NegativeUnderflowKeepsSign", "-1E-400", Point, -0.0},
        AcceptedCase{"CommaSeparator", "1,5", Comma, 1.5},
        AcceptedCase{"CommaTrailing", "12,", Comma, 12},
        AcceptedCase{"CommaExponent", "9,9E-6", Comma, 0.0000099},
        AcceptedCase{"SameGroupingAndDecimal", "2,5", CommaBoth, 2.5}),
    [](const testing::TestParamInfo<AcceptedCase>& Info) { return std::string(Info.param.Name); });

// Texts that must be refused, each with the separators in force.
struct RejectedCase {
  const char* Name;
  const char* Text;
  NumberSettings Settings;
};

void PrintTo(const RejectedCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ParseDecimalRejects : public testing::TestWithParam<RejectedCase> {};

// The message must be the text in double quotes followed by "is an invalid float"; FAIL marks a
// text that was accepted.
TEST_P(ParseDecimalRejects, WithQuotedTextInMessage) {
  const RejectedCase& Case = GetParam();
  try {
    ParseDecimal(Case.Text, Case.Settings);
    FAIL() << "accepted";
  } catch (const ConversionError& Error) {
    EXPECT_EQ(Error.what(), "\"" + std::string(Case.Text) + "\" is an invalid float");
  }
}

// Display words such as Error, inf and nan, hexadecimal, grouping characters and the other
// locale's decimal separator are all refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalRejects,
    testing::Values(
        RejectedCase{"Empty", "", Point},
        RejectedCase{"OnlySpaces", "   ", Point},
        RejectedCase{"OnlyMinus", "-", Point},
        RejectedCase{"OnlyPoint", ".", Point},
        RejectedCase{"ExponentWithoutDigits", "1E", Point},
        RejectedCase{"ExponentSignWithoutDigits", "1E-", Point},
        RejectedCase{"DecimalsThenBareExponent", "1.5E", Point},
        RejectedCase{"TwoPoints", "1.2.3", Point},
        RejectedCase{"GroupingCharacter", "1,000", Point},
        RejectedCase{"SpaceAfterSign", "- 5", Point},
        RejectedCase{"TrailingTab", "5\t", Point},
        RejectedCase{"DisplayError", "Error", Point},
        RejectedCase{"Infinity", "inf", Point},
        RejectedCase{"NotANumber", "nan", Point},
        RejectedCase{"Hexadecimal", "0x10", Point},
        RejectedCase{"PointUnderComma", "1.5", Comma},
        RejectedCase{"TwoCommas", "1,2,3", Comma},
        RejectedCase{"CommaBareExponent", "1,5E", Comma}),
    [](const testing::TestParamInfo<RejectedCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace valuepad
