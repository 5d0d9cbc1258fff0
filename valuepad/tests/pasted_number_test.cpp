#include "engine/pasted_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "separator_settings.h"

namespace valuepad {
namespace {

struct PasteCase {
  const char* Text;
  NumberSettings Settings;
  std::optional<double> Expected;
};

void PrintTo(const PasteCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Text << "\" with '" << Case.Settings.DecimalSeparator << "' and '"
       << Case.Settings.ThousandSeparator << '\'';
}

class PastedNumber : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedNumber, ReadsWhatDocumentsWrite) {
  const PasteCase& Case = GetParam();
  EXPECT_EQ(ParsePastedNumber(Case.Text, Case.Settings), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PastedNumber,
    testing::Values(
        PasteCase{"1,234.5", Point, 1234.5}, PasteCase{"  42\r\n", Point, 42},
        PasteCase{"-1,234,567", Point, -1234567}, PasteCase{"1 234.5", Point, 1234.5},
        PasteCase{"1\xA0" "234", Point, 1234}, PasteCase{"1E20", Point, 1e20},
        PasteCase{"0,5", Comma, 0.5}, PasteCase{"1.234.567,25", Comma, 1234567.25},
        PasteCase{"0.5", Comma, 0.5}, PasteCase{"1.234.567", Comma, 1234567},
        PasteCase{"1 234,5", CommaBoth, 1234.5},
        // Not numbers, or grouping that is not in threes.
        PasteCase{"abc", Point, std::nullopt}, PasteCase{"", Point, std::nullopt},
        PasteCase{" \t", Point, std::nullopt}, PasteCase{"1,5", Point, std::nullopt},
        PasteCase{"12,34.5", Point, std::nullopt}, PasteCase{",123", Point, std::nullopt},
        PasteCase{"1,234.5,6", Point, std::nullopt}, PasteCase{"1.2.3", Point, std::nullopt},
        PasteCase{"1.5 0", Point, std::nullopt}, PasteCase{"4 apples", Point, std::nullopt},
        PasteCase{"0,5", Point, std::nullopt}, PasteCase{"1,2,3", Comma, std::nullopt}));

}  // namespace
}  // namespace valuepad
