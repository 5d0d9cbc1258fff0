/*
 * Checks ParsePastedNumber, which reads text pasted from elsewhere and gives a double or nothing.
 * Unlike ParseDecimal it allows blanks and line breaks around the number and grouping by the
 * locale character or a blank in groups of three, and it refuses everything else with
 * std::nullopt.
 */
#include "engine/pasted_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "separator_settings.h"

namespace valuepad {
namespace {

struct PasteCase {
  const char* Name;
  const char* Text;
  NumberSettings Settings;
  std::optional<double> Expected;
};

void PrintTo(const PasteCase& Case, std::ostream* Out) { *Out << Case.Name; }

class PastedNumber : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedNumber, ReadsWhatDocumentsWrite) {
  const PasteCase& Case = GetParam();
  // The text is streamed into the failure message, since these cases have no name generator and so
  // no readable test names.
  EXPECT_EQ(ParsePastedNumber(Case.Text, Case.Settings), Case.Expected) << '"' << Case.Text << '"';
}

// Names std::nullopt so refused rows read plainly.
constexpr std::nullopt_t Refused = std::nullopt;

// Under Comma, a single point with one group after it reads as a decimal point (0.5), but several
// points group thousands (1.234.567 reads as 1234567). Under Point, 1,5 is refused because a group
// must have three digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, PastedNumber,
    testing::Values(
        PasteCase{"GroupedWithPoint", "1,234.5", Point, 1234.5},
        PasteCase{"BlanksAndLineBreakAround", "  42\r\n", Point, 42},
        PasteCase{"NegativeGroupedTwice", "-1,234,567", Point, -1234567},
        PasteCase{"GroupedWithBlank", "1 234.5", Point, 1234.5},
        PasteCase{"GroupedWithNoBreakSpace", "1\xA0" "234", Point, 1234},
        PasteCase{"Exponent", "1E20", Point, 1e20},
        PasteCase{"LocaleComma", "0,5", Comma, 0.5},
        PasteCase{"GroupedWithLocalePoints", "1.234.567,25", Comma, 1234567.25},
        PasteCase{"SinglePointUnderCommaLocale", "0.5", Comma, 0.5},
        PasteCase{"PointsOnlyGroupUnderCommaLocale", "1.234.567", Comma, 1234567},
        PasteCase{"BlankGroupsWhenGroupingIsTheSeparator", "1 234,5", CommaBoth, 1234.5},
        PasteCase{"Letters", "abc", Point, Refused},
        PasteCase{"Empty", "", Point, Refused},
        PasteCase{"BlanksOnly", " \t", Point, Refused},
        PasteCase{"GroupOfOne", "1,5", Point, Refused},
        PasteCase{"GroupOfTwo", "12,34.5", Point, Refused},
        PasteCase{"GroupingFirst", ",123", Point, Refused},
        PasteCase{"GroupingAmongDecimals", "1,234.5,6", Point, Refused},
        PasteCase{"TwoPoints", "1.2.3", Point, Refused},
        PasteCase{"BlankAmongDecimals", "1.5 0", Point, Refused},
        PasteCase{"NumberAndWord", "4 apples", Point, Refused},
        PasteCase{"CommaUnderPointLocale", "0,5", Point, Refused},
        PasteCase{"CommasUnderCommaLocale", "1,2,3", Comma, Refused}));

}  // namespace
}  // namespace valuepad
