/*
 * Checks FormatGeneral, which turns a double into display text for a given precision and decimal
 * separator, against tables of values and expected strings. Each FormatCase row runs through one
 * parameterised test, which builds NumberSettings from the row's separator and ',' as the second
 * field. A second table holds exact binary ties, and a plain test covers the infinities and NaN.
 */
#include "engine/format_general.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace valuepad {
namespace {

struct FormatCase {
  const char* Name;
  double Value;
  int Precision;
  char Separator;
  const char* Expected;
};

// GoogleTest calls this overload to print a parameter, so failures show the case name instead of
// the struct's raw bytes.
void PrintTo(const FormatCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FormatGeneralTest : public testing::TestWithParam<FormatCase> {};

// The whole string is compared, so an extra trailing zero, a changed exponent letter or a missing
// sign fails the row.
TEST_P(FormatGeneralTest, GivesDisplayText) {
  const FormatCase& Case = GetParam();
  EXPECT_EQ(FormatGeneral(Case.Value, Case.Precision, NumberSettings{Case.Separator, ','}),
            Case.Expected);
}

// Extremes of the double range: the expected texts show the largest finite value and denorm_min
// still printed with fifteen significant digits in exponent form.
constexpr double Max = std::numeric_limits<double>::max();
constexpr double Min = std::numeric_limits<double>::min();
constexpr double Denormal = std::numeric_limits<double>::denorm_min();

// The expected texts show the digit limit at precision 15: 2.0 / 3 appears as "0." and fourteen
// sixes with no round-up, while 123456789.123456789 becomes 123456789.123457. 1e15 needs sixteen
// digits and so takes an exponent, and 999999999999999 fits only while positive, since its minus
// sign uses one place. The lambda turns each Name into the test's suffix, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatGeneralTest,
    testing::Values(
        FormatCase{"Zero", 0.0, 15, '.', "0"},
        FormatCase{"NegativeZero", -0.0, 15, '.', "-0"},
        FormatCase{"Half", 0.5, 15, '.', "0.5"},
        FormatCase{"OneThirdIsCutNotRounded", 1.0 / 3, 15, '.', "0.33333333333333"},
        FormatCase{"TwoThirdsIsCutNotRounded", 2.0 / 3, 15, '.', "0.66666666666666"},
        FormatCase{"NegativeThirdKeepsItsDigits", -1.0 / 3, 15, '.', "-0.33333333333333"},
        FormatCase{"SquareRootOfTwo", std::sqrt(2.0), 15, '.', "1.4142135623731"},
        FormatCase{"FifteenSignificantDigits", 123456789.123456789, 15, '.', "123456789.123457"},
        FormatCase{"FifteenNines", 999999999999999.0, 15, '.', "999999999999999"},
        FormatCase{"TenToFifteenTakesExponent", 1e15, 15, '.', "1E15"},
        FormatCase{"SignTakesOnePlace", -999999999999999.0, 15, '.', "-9.99999999999999E14"},
        FormatCase{"TenToTwenty", 1e20, 15, '.', "1E20"},
        FormatCase{"SmallStaysFixed", 0.0000123, 15, '.', "0.0000123"},
        FormatCase{"SmallestFixed", 0.00001, 15, '.', "0.00001"},
        FormatCase{"BelowFixedTakesExponent", 0.0000099, 15, '.', "9.9E-6"},
        FormatCase{"NegativeExponent", -0.0000099, 15, '.', "-9.9E-6"},
        FormatCase{"ProductOfCutThird", 0.33333333333333 * 3, 15, '.', "0.99999999999999"},
        FormatCase{"RoundingCarriesIntoNewDigit", 0.9999999999999999, 15, '.', "1"},
        FormatCase{"IntegerWithDecimals", 12.5, 15, '.', "12.5"},
        FormatCase{"CommaHalf", 0.5, 15, ',', "0,5"},
        FormatCase{"CommaSquareRoot", std::sqrt(2.0), 15, ',', "1,4142135623731"},
        FormatCase{"CommaExponent", 0.0000099, 15, ',', "9,9E-6"},
        FormatCase{"CommaNegativeExponent", -999999999999999.0, 15, ',', "-9,99999999999999E14"},
        FormatCase{"LargestDouble", Max, 15, '.', "1.79769313486232E308"},
        FormatCase{"NegativeLargestDouble", -Max, 15, '.', "-1.79769313486232E308"},
        FormatCase{"SmallestNormal", Min, 15, '.', "2.2250738585072E-308"},
        FormatCase{"SmallestSubnormal", Denormal, 15, '.', "4.94065645841247E-324"},
        FormatCase{"PrecisionTwoCutsToTwoPlaces", 1.0 / 3, 2, '.', "0.3"},
        // No cut when the separator stands at the last place: the decimals stay.
        FormatCase{"PrecisionTwoFullIntegerPartKeepsDecimals", 12.5, 2, '.', "12.5"},
        FormatCase{"PrecisionTwoExponent", 123.0, 2, '.', "1.2E2"},
        FormatCase{"PrecisionSeventeenKeepsFifteenDigits", 1.0 / 3, 17, '.', "0.333333333333333"},
        FormatCase{"PrecisionSixteenFixesTenToFifteen", 1e15, 16, '.', "1000000000000000"},
        FormatCase{"PrecisionAboveSeventeenIsSeventeen", 1.0 / 3, 40, '.', "0.333333333333333"},
        FormatCase{"PrecisionZeroIsOne", 25.0, 0, '.', "3E1"}),
    [](const testing::TestParamInfo<FormatCase>& Info) { return std::string(Info.param.Name); });

// Exact binary ties: round-half-even (snprintf) goes down where the
// calculator goes up.
INSTANTIATE_TEST_SUITE_P(
    TiesRoundHalfUp, FormatGeneralTest,
    testing::Values(
        FormatCase{"UnitsTie", 100000000000000.5, 15, '.', "100000000000001"},
        FormatCase{"DecimalTie", 1 + std::ldexp(1.0, -15), 15, '.', "1.00003051757813"},
        FormatCase{"TensTieInExponentForm", 1000000000000005.0, 15, '.', "1.00000000000001E15"},
        FormatCase{"SmallExponentTie", std::ldexp(1.0, -18), 12, '.', "3.81469726563E-6"},
        FormatCase{"OneDigitTie", 25.0, 1, '.', "3E1"},
        FormatCase{"NegativeTieGoesAwayFromZero", -25.0, 1, '.', "-3E1"},
        FormatCase{"TieCarriesIntoExponent", 95.0, 1, '.', "1E2"}),
    [](const testing::TestParamInfo<FormatCase>& Info) { return std::string(Info.param.Name); });

// Infinities and NaN get fixed texts, so a default-constructed NumberSettings is passed because
// these texts carry no separator.
TEST(FormatGeneralSpecialValues, NonFiniteValuesHaveFixedTexts) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatGeneral(Infinity, 15, {}), "INF");
  EXPECT_EQ(FormatGeneral(-Infinity, 15, {}), "-INF");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 15, {}), "NAN");
}

}  // namespace
}  // namespace valuepad
