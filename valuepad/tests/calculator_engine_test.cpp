/*
 * Checks the calculator engine through Calculator, a harness that feeds it key tokens. The harness
 * records what the engine sends out through its callbacks: the texts shown, the memory label,
 * beeps, event counts and the keys its key listener sees. The KeySequence cases run a key string
 * under the Point or Comma settings and compare the final text, state and memory. The remaining
 * tests check events, clipboard keys, beeps, precision, conversion errors and results beyond
 * double range.
 */
#include "engine/calculator_engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/parse_decimal.h"
#include "separator_settings.h"

namespace valuepad {
namespace {

// An engine with every outlet and event recorded. Keys are given as
// space-separated tokens: button names for the keys that bypass CalcKey,
// names for control characters, and plain characters typed one by one.
class Calculator {
 public:
  // Every callback captures this, so a Calculator has to stay where it was made for as long as its
  // engine runs.
  explicit Calculator(const NumberSettings& Settings = Point) : Engine(Settings) {
    Engine.FControl = [this](const std::string& Text) { Shown.push_back(Text); };
    Engine.FMemoryLabel = [this](const std::string& Text) { MemoryLabel = Text; };
    Engine.FBeep = [this] { ++Count["Beep"]; };
    Engine.FOnError = Counter("Error");
    Engine.FOnOk = Counter("Ok");
    Engine.FOnCancel = Counter("Cancel");
    Engine.FOnResult = Counter("Result");
    Engine.FOnTextChange = Counter("TextChange");
    Engine.FOnDisplayChange = Counter("DisplayChange");
    // The key is recorded as the engine hands it over; in the error state most keys arrive already
    // turned into '\0'.
    Engine.FOnCalcKey = [this](TCalculatorEngine& Sender, char& Key) {
      EXPECT_EQ(&Sender, &Engine);
      Keys.push_back(Key);
    };
  }

  // Each token is looked up as a button name, then as a control name, and only then typed
  // character by character, so "BS" is backspace and "12" types two digits.
  Calculator& Press(const std::string& Tokens) {
    static const std::map<std::string, TCalcBtnKind> Buttons = {
        {"MP", cbMP}, {"MS", cbMS}, {"MR", cbMR}, {"MC", cbMC},
        {"OK", cbOk}, {"CANCEL", cbCancel}, {"DCM", cbDcm}, {"SGN", cbSgn}};
    static const std::map<std::string, char> Controls = {
        {"BS", '\b'}, {"ENTER", '\r'}, {"ESC", '\x1b'}, {"NUL", '\0'}};
    std::istringstream Stream(Tokens);
    std::string Token;
    while (Stream >> Token) {
      if (const auto Button = Buttons.find(Token); Button != Buttons.end()) {
        Engine.BtnClick(Button->second);
      } else if (const auto Control = Controls.find(Token); Control != Controls.end()) {
        Engine.CalcKey(Control->second);
      } else {
        for (const char Key : Token) Engine.CalcKey(Key);
      }
    }
    return *this;
  }

  // Each counter also checks that the engine names itself as the sender.
  TNotifyEvent Counter(const std::string& Name) {
    return [this, Name](TCalculatorEngine& Sender) {
      EXPECT_EQ(&Sender, &Engine);
      ++Count[Name];
    };
  }

  TCalculatorEngine Engine;
  std::map<std::string, int> Count;
  std::vector<std::string> Shown;
  std::string Keys;
  // "(unset)" tells a label the engine never wrote from the empty label it writes when memory is
  // zero.
  std::string MemoryLabel = "(unset)";
};

struct SequenceCase {
  const char* Name;
  const char* Keys;
  const char* Display;
  TCalcState State;
  // Memory and Settings default to 0 and Point, so most rows give only the first four fields.
  double Memory = 0;
  NumberSettings Settings = Point;
};

// gtest prints a parameter with this overload, so a failing row shows its case name.
void PrintTo(const SequenceCase& Case, std::ostream* Out) { *Out << Case.Name; }

class KeySequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequence, EndsWithDisplayStateAndMemory) {
  const SequenceCase& Case = GetParam();
  Calculator Calc(Case.Settings);
  Calc.Press(Case.Keys);
  EXPECT_EQ(Calc.Engine.Text(), Case.Display);
  EXPECT_EQ(Calc.Engine.FStatus, Case.State);
  EXPECT_EQ(Calc.Engine.FMemory, Case.Memory);
}

// Case names become part of the test names, so each must be unique within a suite and use only
// letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<SequenceCase>& Info) { return Info.param.Name; }

// Token "_" is the sign key, "." and "," both add the decimal separator, and lower-case letters do
// nothing. The place limit is 15. In "MinusTakesNoPlace" 14 digits and 5 fill it after the sign,
// so 6 is refused. In "SeparatorTakesAPlace" the point uses one place, so only 14 digits fit.
INSTANTIATE_TEST_SUITE_P(
    Entry, KeySequence,
    testing::Values(
        SequenceCase{"FreshPanel", "", "0", csFirst},
        SequenceCase{"ZeroStaysZero", "0 0", "0", csValid},
        SequenceCase{"DigitReplacesZero", "0 5", "5", csValid},
        SequenceCase{"ZeroAppends", "5 0", "50", csValid},
        SequenceCase{"SixteenthDigitRefused", "1234567890123456", "123456789012345", csValid},
        SequenceCase{"MinusTakesNoPlace", "12345678901234 _ 5 6", "-123456789012345", csValid},
        SequenceCase{"SeparatorTakesAPlace", "1.2345678901234567", "1.2345678901234", csValid},
        SequenceCase{"DecimalTwiceOnce", ". 5 .", "0.5", csValid},
        SequenceCase{"DecimalOnFreshPanel", ".", "0.", csValid},
        SequenceCase{"CommaKeyAddsPoint", "1 , 5", "1.5", csValid},
        SequenceCase{"DecimalButton", "1 DCM 5", "1.5", csValid},
        SequenceCase{"PointKeyAddsLocaleComma", "1 . 5", "1,5", csValid, 0, Comma},
        SequenceCase{"BackspaceDropsLast", "123 BS", "12", csValid},
        SequenceCase{"BackspaceLastDigit", "7 BS", "0", csValid},
        SequenceCase{"BackspaceOverMinus", "9 _ BS", "0", csValid},
        SequenceCase{"BackspaceAfterResultStartsEntry", "5 + 3 = BS", "0", csValid},
        SequenceCase{"LowerCaseLettersDoNothing", "5 c q r e E", "5", csValid},
        SequenceCase{"ClipboardKeysDoNothing", "5 \x03 \x16", "5", csValid},
        SequenceCase{"EscapeClears", "5 ESC", "0", csFirst}),
    CaseName);

// Operators apply left to right without precedence: 2 + 3 = 5, then 5 * 4 = 20. Percent takes the
// last number as a percent of the first: 10 % of 200 is 20, so the sum gives 220 and the quotient
// 200 / 0.1 = 2000. One third is carried as the 0.33333333333333 shown, so times 3 gives
// 0.99999999999999.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, KeySequence,
    testing::Values(
        SequenceCase{"OperatorInFirstOnlyReplaces", "7 + =", "7", csFirst},
        SequenceCase{"LeftToRight", "2 + 3 * 4 =", "20", csFirst},
        SequenceCase{"SecondOperatorReplacesFirst", "5 + - 3 =", "2", csFirst},
        SequenceCase{"EnterCompletes", "2 + 3 ENTER", "5", csFirst},
        SequenceCase{"ResultStartsNewEntry", "2 + 3 = 4", "4", csValid},
        SequenceCase{"ResultIsNextOperand", "2 + 3 = * 2 =", "10", csFirst},
        SequenceCase{"PercentOfSum", "200 + 10 %", "220", csFirst},
        SequenceCase{"PercentOfDifference", "200 - 10 %", "180", csFirst},
        SequenceCase{"PercentOfProduct", "200 * 10 %", "20", csFirst},
        SequenceCase{"PercentOfQuotient", "200 / 10 %", "2000", csFirst},
        SequenceCase{"PercentWithoutOperator", "50 %", "50", csFirst},
        SequenceCase{"SquareRoot", "2 Q", "1.4142135623731", csFirst},
        SequenceCase{"Reciprocal", "3 R", "0.33333333333333", csFirst},
        SequenceCase{"CarriedAtDisplayPrecision", "3 R * 3 =", "0.99999999999999", csFirst},
        SequenceCase{"RootDropsPendingAddition", "5 + 9 Q =", "3", csFirst},
        SequenceCase{"SignChange", "9 _", "-9", csValid},
        SequenceCase{"SignButton", "9 SGN SGN", "9", csValid},
        SequenceCase{"SignOfFreshZero", "_", "-0", csFirst},
        SequenceCase{"DigitAfterMinusZeroStartsEntry", "_ 5", "5", csValid},
        SequenceCase{"MinusZeroEntryKeepsDigits", "0 _ 5", "-05", csValid},
        SequenceCase{"MinusZeroEntryReadsNegative", "0 _ 5 + 1 =", "-4", csFirst},
        SequenceCase{"RootOfMinusZero", "_ Q", "-0", csFirst},
        SequenceCase{"CommaResult", "1 , 5 + 1 =", "2,5", csFirst, 0, Comma},
        SequenceCase{"CommaRoot", "2 Q", "1,4142135623731", csFirst, 0, Comma}),
    CaseName);

// In the error state C clears to 0 and MC empties memory. Digits, operators, BS, ESC, the other
// memory keys and OK leave "Error" and memory unchanged.
INSTANTIATE_TEST_SUITE_P(
    Errors, KeySequence,
    testing::Values(
        SequenceCase{"DivisionByZero", "8 / 0 =", "Error", csError},
        SequenceCase{"DivisionByMinusZero", "8 / 0 _ =", "Error", csError},
        SequenceCase{"ReciprocalOfZero", "0 R", "Error", csError},
        SequenceCase{"RootOfNegative", "4 _ Q", "Error", csError},
        SequenceCase{"KeysIgnoredInError", "8 / 0 = 5 . + BS ESC _ Q R c NUL", "Error", csError},
        SequenceCase{"ClearLeavesError", "8 / 0 = C", "0", csFirst},
        SequenceCase{"EntryAfterClear", "8 / 0 = C 7 + 1 =", "8", csFirst},
        SequenceCase{"MemorySurvivesError", "3 MS 8 / 0 = C", "0", csFirst, 3},
        SequenceCase{"MemoryPlusIgnoredInError", "3 MS 8 / 0 = MP", "Error", csError, 3},
        SequenceCase{"MemoryStoreIgnoredInError", "3 MS 8 / 0 = MS", "Error", csError, 3},
        SequenceCase{"MemoryRecallIgnoredInError", "3 MS 8 / 0 = MR", "Error", csError, 3},
        SequenceCase{"MemoryClearWorksInError", "3 MS 8 / 0 = MC", "Error", csError, 0},
        SequenceCase{"OkInErrorKeepsError", "8 / 0 = OK", "Error", csError}),
    CaseName);

// A memory key ends the entry, so a digit after MS starts a new one. A recalled value is itself an
// entry, so "12 MS C MR 3" extends 12 to 123. OK rewrites the entry as its number's text: "12." as
// "12" and "-05" as "-5".
INSTANTIATE_TEST_SUITE_P(
    Memory, KeySequence,
    testing::Values(
        SequenceCase{"StoreKeepsDisplay", "5 MS", "5", csFirst, 5},
        SequenceCase{"StoreEndsEntry", "5 MS 3", "3", csValid, 5},
        SequenceCase{"PlusAdds", "2 MS 3 MP", "3", csFirst, 5},
        SequenceCase{"RecallEmpty", "MR", "0", csValid},
        SequenceCase{"RecallStaysEntry", "12 MS C MR 3", "123", csValid, 12},
        SequenceCase{"RecallAsOperand", "12 MS C 3 + MR =", "15", csFirst, 12},
        SequenceCase{"ClearMemory", "5 MS MC", "5", csFirst, 0},
        SequenceCase{"StoreDropsPendingAddition", "5 + 9 MS =", "9", csFirst, 9},
        SequenceCase{"OkNormalisesEntry", "12. OK", "12", csValid},
        SequenceCase{"OkNormalisesMinusZeroEntry", "0 _ 5 OK", "-5", csValid},
        SequenceCase{"CancelChangesNothing", "12 CANCEL", "12", csValid}),
    CaseName);

// The first "0" clears the fresh "0" and rewrites it, and "5" replaces it the same way, giving
// four texts. "+" leaves "5" shown and adds none, and typed keys fire no DisplayChange.
TEST(CalculatorEvents, TextChangesReachControlOneByOne) {
  Calculator Calc;
  Calc.Press("0 5 +");
  // Typing over "0" passes through the empty text.
  EXPECT_EQ(Calc.Shown, (std::vector<std::string>{"", "0", "", "5"}));
  EXPECT_EQ(Calc.Count["TextChange"], 4);
  EXPECT_EQ(Calc.Count["DisplayChange"], 0);
}

// SetDisplay with the value already shown fires nothing: 0 on a fresh panel, then 2.5 a second
// time.
TEST(CalculatorEvents, SetDisplayFiresOnlyOnChange) {
  Calculator Calc;
  Calc.Engine.SetDisplay(0);
  EXPECT_EQ(Calc.Count["TextChange"], 0);
  EXPECT_EQ(Calc.Count["DisplayChange"], 0);
  Calc.Engine.SetDisplay(2.5);
  Calc.Engine.SetDisplay(2.5);
  EXPECT_EQ(Calc.Shown, std::vector<std::string>{"2.5"});
  EXPECT_EQ(Calc.Count["TextChange"], 1);
  EXPECT_EQ(Calc.Count["DisplayChange"], 1);
}

// Only =, % and ENTER fire Result, once each in the second press. The four operators of the first
// press fire none, although they work out intermediate results.
TEST(CalculatorEvents, ResultFiresAfterResultKeysOnly) {
  Calculator Calc;
  Calc.Press("2 + 3 - 1 * 2 /");
  EXPECT_EQ(Calc.Count["Result"], 0);
  Calc.Press("1 = 5 % ENTER");
  EXPECT_EQ(Calc.Count["Result"], 3);
}

// The failed division still completes the key: Error, Beep and Result fire once each, the pending
// operator becomes '=' and the operand 0.
TEST(CalculatorEvents, DivisionByZeroStillFinishesOperatorKey) {
  Calculator Calc;
  Calc.Press("8 / 0 =");
  EXPECT_EQ(Calc.Count["Error"], 1);
  EXPECT_EQ(Calc.Count["Beep"], 1);
  EXPECT_EQ(Calc.Count["Result"], 1);
  EXPECT_EQ(Calc.Engine.FOperator, '=');
  EXPECT_EQ(Calc.Engine.FOperand, 0);
}

// After the error, '5' and 'c' reach the listener as '\0', while 'C' passes unchanged.
TEST(CalculatorEvents, CalcKeySeesBlankedKeysInError) {
  Calculator Calc;
  Calc.Press("8 / 0 = 5 c C");
  EXPECT_EQ(Calc.Keys, std::string("8/0=") + '\0' + '\0' + 'C');
}

// A listener can change a key or cancel it with '\0': "1 2 1" types 7, nothing and 7.
TEST(CalculatorEvents, CalcKeyListenerReplacesOrCancelsKey) {
  Calculator Calc;
  Calc.Engine.FOnCalcKey = [](TCalculatorEngine&, char& Key) {
    if (Key == '1') Key = '7';
    if (Key == '2') Key = '\0';
  };
  Calc.Press("1 2 1");
  EXPECT_EQ(Calc.Engine.Text(), "77");
}

// Even a listener that turns the blanked key into a point cannot edit the error text.
TEST(CalculatorEvents, ListenerCannotEditErrorText) {
  Calculator Calc;
  Calc.Engine.FOnCalcKey = [](TCalculatorEngine&, char& Key) {
    if (Key == '\0') Key = '.';
  };
  Calc.Press("8 / 0 = 5");
  EXPECT_EQ(Calc.Engine.Text(), "Error");
  EXPECT_EQ(Calc.Engine.FStatus, csError);
}

// Keys sent through BtnClick never pass the CalcKey listener.
TEST(CalculatorEvents, ButtonsOutsideCalcKeyFireNoKeyEvent) {
  Calculator Calc;
  Calc.Press("MS MR MP MC OK CANCEL");
  EXPECT_EQ(Calc.Keys, "");
  EXPECT_EQ(Calc.Count["Ok"], 1);
  EXPECT_EQ(Calc.Count["Cancel"], 1);
}

// OK in error fires no Ok event and beeps, the second beep after the division's; Cancel still
// fires.
TEST(CalculatorEvents, OkAndCancelInError) {
  Calculator Calc;
  Calc.Press("8 / 0 = OK CANCEL");
  EXPECT_EQ(Calc.Count["Ok"], 0);
  EXPECT_EQ(Calc.Count["Beep"], 2);
  EXPECT_EQ(Calc.Count["Cancel"], 1);
}

// The label is "M" while memory is nonzero: storing 5 gives "M", and adding -5 brings memory to 0
// and the label to "".
TEST(CalculatorEvents, MemoryLabelFollowsMemory) {
  Calculator Calc;
  Calc.Press("5 MS");
  EXPECT_EQ(Calc.MemoryLabel, "M");
  Calc.Press("_ MP");
  EXPECT_EQ(Calc.MemoryLabel, "");
  Calc.Press("3 MS MC");
  EXPECT_EQ(Calc.MemoryLabel, "");
}

// C keeps the operand, 4 here, but replaces the pending operator with '='.
TEST(CalculatorEvents, ClearSetsEqualsOperatorAndKeepsOperand) {
  Calculator Calc;
  Calc.Press("4 + C");
  EXPECT_EQ(Calc.Engine.FOperator, '=');
  EXPECT_EQ(Calc.Engine.FOperand, 4);
}

// The copy key hands over the text shown; a pasted number is an entry like
// typed digits, and a text that is no number leaves everything as it was.
TEST(CalculatorClipboard, CopyGivesTextShownAndPasteIsAnEntry) {
  Calculator Calc(Comma);
  std::string Clipboard;
  Calc.Engine.FClipboardPut = [&Clipboard](const std::string& Text) { Clipboard = Text; };
  Calc.Engine.FClipboardGet = [&Clipboard] { return Clipboard; };

  // "\x03" copies and "\x16" pastes; under comma settings 1,5 + 1 shows and copies "2,5".
  Calc.Press("1,5 + 1 = \x03");
  EXPECT_EQ(Clipboard, "2,5");
  Clipboard = "1.000,5";
  // The pasted "1.000,5" reads as 1000.5 with its grouping point removed, so 2.5 + 1000.5 = 1003.
  Calc.Press("+ \x16 =");
  EXPECT_EQ(Calc.Engine.Text(), "1003");
  Clipboard = "12";
  // A paste is an entry that typed digits extend: "12" then 3 gives "123".
  Calc.Press("\x16 3");
  EXPECT_EQ(Calc.Engine.Text(), "123");

  Clipboard = "abc";
  // A text that is no number beeps once and keeps display and state.
  Calc.Press("\x16");
  EXPECT_EQ(Calc.Engine.Text(), "123");
  EXPECT_EQ(Calc.Count["Beep"], 1);
  EXPECT_EQ(Calc.Engine.FStatus, csValid);

  Clipboard = "7";
  // In error neither key acts: the display stays "Error" and the clipboard keeps "7".
  Calc.Press("8 / 0 = \x16 \x03");
  EXPECT_EQ(Calc.Engine.Text(), "Error");
  EXPECT_EQ(Clipboard, "7");
}

TEST(CalculatorBeep, RejectedDigitsBeepUnlessExponentOrSilenced) {
  Calculator Calc;
  // The sixteenth digit is refused with a beep.
  Calc.Press("1234567890123456");
  EXPECT_EQ(Calc.Count["Beep"], 1);

  Calculator Exponent;
  Exponent.Engine.FMemory = 1e20;
  // Recalled 1e20 shows as "1E20", and the digit typed after it is refused without a beep.
  Exponent.Press("MR 5");
  EXPECT_EQ(Exponent.Engine.Text(), "1E20");
  EXPECT_EQ(Exponent.Count["Beep"], 0);

  Calculator Silent;
  // With FBeepOnError off, neither the refused digit nor the division error beeps, yet the Error
  // event still fires.
  Silent.Engine.FBeepOnError = false;
  Silent.Press("1234567890123456 8 / 0 =");
  EXPECT_EQ(Silent.Count["Beep"], 0);
  EXPECT_EQ(Silent.Count["Error"], 1);
}

TEST(CalculatorPrecision, WorkingPrecisionIsAtLeastTwo) {
  struct Row { int Precision; const char* Keys; const char* Display; };
  // Precision 0 and 1 act as 2. Places count every digit shown: "0.3" fills two, "12345" and
  // "1.4142" fill five.
  for (const Row& Case : {Row{0, "123", "12"}, Row{1, "123", "12"}, Row{2, "3 R", "0.3"},
                          Row{5, "123456", "12345"}, Row{5, "2 Q", "1.4142"}}) {
    Calculator Calc;
    Calc.Engine.FPrecision = static_cast<std::uint8_t>(Case.Precision);
    Calc.Press(Case.Keys);
    EXPECT_EQ(Calc.Engine.Text(), Case.Display) << "precision " << Case.Precision;
  }
}

// Exponent texts that backspace or the decimal key make unreadable stop the
// key at the failing read and reach the caller as a conversion error.
TEST(CalculatorConversionError, UnreadableDisplayStopsKey) {
  Calculator Calc;
  Calc.Engine.FMemory = 1e20;
  // Two backspaces cut "1E20" to "1E", which ParseDecimal rejects because its exponent mark has no
  // digits.
  Calc.Press("4 + MR BS BS");
  EXPECT_EQ(Calc.Engine.Text(), "1E");
  try {
    Calc.Press("=");
    FAIL() << "no conversion error";
  } catch (const ConversionError& Error) {
    EXPECT_STREQ(Error.what(), "\"1E\" is an invalid float");
  }
  // The key had already ended the entry; the pending operator stays.
  EXPECT_EQ(Calc.Engine.FStatus, csFirst);
  EXPECT_EQ(Calc.Engine.FOperator, '+');
  EXPECT_EQ(Calc.Count["Result"], 0);
  // The engine works on after the error: 6 completes 4 + 6 = 10.
  Calc.Press("6 =");
  EXPECT_EQ(Calc.Engine.Text(), "10");
}

TEST(CalculatorConversionError, EveryReadOfTheDisplayRaises) {
  // Each key reads "1E20.", which the scan rejects because of the point after the exponent. Memory
  // and the Ok count stay untouched.
  for (const char* Key : {"+", "Q", "R", "_", "MP", "MS", "OK"}) {
    Calculator Calc;
    Calc.Engine.FMemory = 1e20;
    Calc.Press("MR .");
    EXPECT_EQ(Calc.Engine.Text(), "1E20.");
    EXPECT_THROW(Calc.Press(Key), ConversionError) << Key;
    EXPECT_EQ(Calc.Engine.FMemory, 1e20) << Key;
    EXPECT_EQ(Calc.Count["Ok"], 0) << Key;
  }
}

TEST(CalculatorOverflow, ResultBeyondDoubleRangeIsError) {
  struct Row { const char* Name; double Memory; const char* Keys; };
  // Each row leaves double range: 1e300 × 1e300; 1.5e308 + 1.5e308 = 3e308; 1 / 1e-310 = 1e310;
  // and 1e300 / 1e-10 = 1e310. Each ends in "Error" with a display value of 0.
  for (const Row& Case : {Row{"Product", 1e300, "MR * MR ="}, Row{"Sum", 1.5e308, "MR + MR ="},
                          Row{"ReciprocalOfSubnormal", 1e-310, "MR R"},
                          Row{"QuotientBySmall", 1e300, "MR / 0.0000000001 ="}}) {
    Calculator Calc;
    Calc.Engine.FMemory = Case.Memory;
    Calc.Press(Case.Keys);
    EXPECT_EQ(Calc.Engine.Text(), "Error") << Case.Name;
    EXPECT_EQ(Calc.Engine.FStatus, csError) << Case.Name;
    EXPECT_EQ(Calc.Count["Error"], 1) << Case.Name;
    EXPECT_EQ(Calc.Engine.GetDisplay(), 0) << Case.Name;
  }
}

TEST(CalculatorOverflow, MemoryPlusBeyondRangeIsErrorAndKeepsMemory) {
  Calculator Calc;
  Calc.Engine.FMemory = 1e308;
  // 1e308 + 1e308 = 2e308 is beyond the largest double, so MP ends in "Error" and memory keeps
  // 1e308.
  Calc.Press("MR MP");
  EXPECT_EQ(Calc.Engine.Text(), "Error");
  EXPECT_EQ(Calc.Engine.FMemory, 1e308);
}

TEST(CalculatorOverflow, PercentProductMayExceedRangeWhenResultFits) {
  Calculator Calc;
  Calc.Engine.FMemory = 1e300;
  // 1e10 % of 1e300 is 1e308, and 1e300 + 1e308 = 1.00000001e308 fits, though the product 1e300 ×
  // 1e10 = 1e310 on the way does not.
  Calc.Press("MR + 10000000000 %");
  EXPECT_EQ(Calc.Engine.Text(), "1.00000001E308");
}

TEST(CalculatorOverflow, LargestDoubleShownAndAccepted) {
  Calculator Calc;
  Calc.Engine.FMemory = std::numeric_limits<double>::max();
  Calc.Press("MR OK");
  // Rounded to 15 digits, the largest double 1.7976931348623157e308 becomes 1.79769313486232E308,
  // just above it. ParseDecimal reads that out-of-range text back as the largest double, so OK
  // accepts it.
  EXPECT_EQ(Calc.Engine.Text(), "1.79769313486232E308");
  EXPECT_EQ(Calc.Engine.GetDisplay(), std::numeric_limits<double>::max());
  EXPECT_EQ(Calc.Count["Ok"], 1);
}

}  // namespace
}  // namespace valuepad
