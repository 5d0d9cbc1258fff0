/*
 * Checks that NumberSettingsFromTexts keeps the first character of each separator text and falls
 * back to '.' and ',' when a text is empty or starts with a multi-byte character. The locale-name
 * tests expect the same fallbacks.
 */
#include "engine/number_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace valuepad {
namespace {

struct SeparatorCase {
  const char* Name;
  const char* Decimal;
  const char* Thousands;
  char ExpectedDecimal;
  char ExpectedThousands;
};

// Lets GoogleTest print a case by its name in failure output.
void PrintTo(const SeparatorCase& Case, std::ostream* Out) { *Out << Case.Name; }

class NumberSettingsFromTextsTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(NumberSettingsFromTextsTest, TakesFirstCharacterOrFallback) {
  const SeparatorCase& Case = GetParam();
  const NumberSettings Settings = NumberSettingsFromTexts(Case.Decimal, Case.Thousands);
  EXPECT_EQ(Settings.DecimalSeparator, Case.ExpectedDecimal);
  EXPECT_EQ(Settings.ThousandSeparator, Case.ExpectedThousands);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, NumberSettingsFromTextsTest,
    testing::Values(
        SeparatorCase{"English", ".", ",", '.', ','},
        SeparatorCase{"German", ",", ".", ',', '.'},
        SeparatorCase{"NoGrouping", ".", "", '.', ','},
        SeparatorCase{"NothingGiven", "", "", '.', ','},
        SeparatorCase{"LongTextGivesFirstCharacter", "::", "''", ':', '\''},
        SeparatorCase{"SingleHighByteIsKept", "\xB7", "\xA0", '\xB7', '\xA0'},
        // U+202F NARROW NO-BREAK SPACE, the grouping of some UTF-8 locales.
        SeparatorCase{"MultiByteCharacterFallsBack", "\xD9\xAB", "\xE2\x80\xAF", '.', ','}),
    [](const testing::TestParamInfo<SeparatorCase>& Info) { return std::string(Info.param.Name); });

TEST(NumberSettingsFromLocale, CLocaleHasPointAndFallbackGrouping) {
  // The C locale has no grouping character, so the ',' fallback is expected.
  const NumberSettings Settings = NumberSettingsFromLocale("C");
  EXPECT_EQ(Settings.DecimalSeparator, '.');
  EXPECT_EQ(Settings.ThousandSeparator, ',');
}

TEST(NumberSettingsFromLocale, UnknownLocaleGivesFallbacks) {
  // A locale name the system cannot load is expected to give both fallbacks rather than fail.
  const NumberSettings Settings = NumberSettingsFromLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(Settings.DecimalSeparator, '.');
  EXPECT_EQ(Settings.ThousandSeparator, ',');
}

}  // namespace
}  // namespace valuepad
