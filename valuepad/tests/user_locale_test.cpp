// Run with the user's locale set to one whose decimal separator is ","
// (the build makes a German locale for it); everything that takes the
// process settings by default must follow it.
#include <gtest/gtest.h>

#include "engine/calculator_engine.h"
#include "engine/format_general.h"
#include "engine/parse_decimal.h"

namespace valuepad {
namespace {

TEST(UserLocale, SeparatorsAreReadFromEnvironment) {
  EXPECT_EQ(ProcessNumberSettings().DecimalSeparator, ',');
  EXPECT_EQ(ProcessNumberSettings().ThousandSeparator, '.');
}

TEST(UserLocale, NumberTextsUseComma) {
  EXPECT_EQ(FormatGeneral(0.5, 15), "0,5");
  EXPECT_EQ(ParseDecimal("1,5"), 1.5);
  EXPECT_THROW(ParseDecimal("1.5"), ConversionError);
}

TEST(UserLocale, EngineShowsComma) {
  TCalculatorEngine Engine;
  for (const char Key : std::string("1.5+1=")) Engine.CalcKey(Key);
  EXPECT_EQ(Engine.Text(), "2,5");
  Engine.BtnClick(cbDcm);
  Engine.BtnClick(cbNum5);
  EXPECT_EQ(Engine.Text(), "0,5");
}

}  // namespace
}  // namespace valuepad
