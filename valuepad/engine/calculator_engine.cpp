/*
 * Implements the calculator key by key: each key character goes through CalcKey, which dispatches
 * to a handler that edits the display text FText or combines it with the pending operator and
 * operand. csFirst means the next digit starts a new entry, csValid that an entry is being typed,
 * and csError that ErrorText is shown and only C works. Results pass through SetDisplay, which
 * formats with FormatGeneral and turns non-finite values into Error; GetDisplay parses the text
 * back. Events and outlets are called only when set.
 */
#include "engine/calculator_engine.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/format_general.h"
#include "engine/parse_decimal.h"
#include "engine/pasted_number.h"

namespace valuepad {

namespace {

constexpr double PercentDivisor = 100;

// Keys that finish a calculation; OperatorKey fires FOnResult after each of them.
bool IsResultKey(char Key) { return Key == '\r' || Key == '%' || Key == '='; }

// The percent step is worked out in extended precision so that its
// intermediate product cannot overflow when the final value fits.
double NarrowToDouble(long double Value) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  // Gives a signed infinity instead of converting an out-of-range long double, so SetDisplay sees
  // a non-finite value and reports Error.
  if (std::fabs(Value) > std::numeric_limits<double>::max()) return Value < 0 ? -Infinity : Infinity;
  return static_cast<double>(Value);
}

std::string_view TrimSpaces(std::string_view Text) {
  const auto First = Text.find_first_not_of(' ');
  if (First == std::string_view::npos) return {};
  // Strips spaces at both ends; an empty or all-space text becomes empty.
  return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

}  // namespace

TCalculatorEngine::TCalculatorEngine(const NumberSettings& Settings) : FSettings(Settings) {}

void TCalculatorEngine::Fire(const TNotifyEvent& Event) {
  if (Event) Event(*this);
}

void TCalculatorEngine::CalcKey(char Key) {
  // In the error state every key but C is blanked to '\0' before the listener sees it.
  if (FStatus == csError && Key != 'C') Key = '\0';
  if (FOnCalcKey) FOnCalcKey(*this, Key);
  // A listener may turn the blanked key back into another one; the error
  // state still lets only "C" through, or "Error" would be edited as a number.
  if (FStatus == csError && Key != 'C') return;

  // Comma and point act as the decimal key whatever the separator, because this check comes before
  // the switch.
  if (Key == ',' || Key == '.' || Key == FSettings.DecimalSeparator) {
    DecimalKey();
    return;
  }
  switch (Key) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      DigitKey(Key);
      break;
    case '\b':
      BackspaceKey();
      break;
    case '+': case '-': case '*': case '/': case '=': case '%': case '\r':
      OperatorKey(Key);
      break;
    case 'Q':
      SquareRoot();
      break;
    case 'R':
      Reciprocal();
      break;
    case '_':
      SignChange();
      break;
    // Escape clears like C; '\x03' and '\x16' are the Ctrl+C and Ctrl+V control characters.
    case 'C': case '\x1b':
      Clear();
      break;
    case '\x03':
      Copy();
      break;
    case '\x16':
      Paste();
      break;
    default:
      break;
  }
}

void TCalculatorEngine::DecimalKey() {
  CheckFirst();
  // One separator per entry; a second one is ignored without a beep.
  if (FText.find(FSettings.DecimalSeparator) == std::string::npos)
    SetCalcText(FText + FSettings.DecimalSeparator);
}

void TCalculatorEngine::DigitKey(char Digit) {
  CheckFirst();
  // A lone 0 is replaced, so 0 then 5 shows 5, not 05.
  if (FText == "0") SetCalcText("");
  if (FText.find('E') != std::string::npos) return;
  // A leading "-" takes no place of its own; the separator does.
  const std::size_t Limit = static_cast<std::size_t>(WorkingPrecision()) +
                            (!FText.empty() && FText.front() == '-' ? 1 : 0);
  // With the default precision 15, an entry grows to 15 characters, or 16 after a leading '-';
  // further digits only beep.
  if (FText.size() < Limit) {
    SetCalcText(FText + Digit);
  } else {
    ErrorBeep();
  }
}

void TCalculatorEngine::BackspaceKey() {
  CheckFirst();
  // Deleting the last digit, or the digit after a lone '-', leaves 0 rather than an empty or '-'
  // text.
  if (FText.size() <= 1 || (FText.size() == 2 && FText.front() == '-')) {
    SetCalcText("0");
  } else {
    SetCalcText(FText.substr(0, FText.size() - 1));
  }
}

void TCalculatorEngine::OperatorKey(char Key) {
  // Only a typed entry is combined; in csFirst a new operator just replaces the pending one, so 5
  // + * 2 = gives 10.
  if (FStatus == csValid) {
    FStatus = csFirst;
    double Value = GetDisplay();
    if (Key == '%') {
      // After + or - the entry becomes that percent of the operand: 200 + 10 % gives 200 + 20 =
      // 220. After * or / it is divided by 100, so 50 * 10 % gives 5.
      if (FOperator == '+' || FOperator == '-') {
        Value = NarrowToDouble(static_cast<long double>(Value) * FOperand / PercentDivisor);
      } else if (FOperator == '*' || FOperator == '/') {
        Value = Value / PercentDivisor;
      }
    }
    switch (FOperator) {
      case '+': SetDisplay(FOperand + Value); break;
      case '-': SetDisplay(FOperand - Value); break;
      case '*': SetDisplay(FOperand * Value); break;
      case '/':
        if (Value == 0) {
          Error();
        } else {
          SetDisplay(FOperand / Value);
        }
        break;
      default: break;
    }
  }
  // A result key also becomes the pending operator; since no case above matches it, the next
  // operator key leaves the display as it is.
  FOperator = Key;
  FOperand = GetDisplay();
  if (IsResultKey(Key)) Fire(FOnResult);
}

void TCalculatorEngine::SquareRoot() {
  // Only csError is excluded; the result then counts as finished, so the next digit starts a new
  // entry.
  if (FStatus != csFirst && FStatus != csValid) return;
  FStatus = csFirst;
  const double Value = GetDisplay();
  if (Value < 0) {
    Error();
  } else {
    SetDisplay(std::sqrt(Value));
  }
}

void TCalculatorEngine::Reciprocal() {
  if (FStatus != csFirst && FStatus != csValid) return;
  FStatus = csFirst;
  const double Value = GetDisplay();
  if (Value == 0) {
    Error();
  } else {
    SetDisplay(1 / Value);
  }
}

// The state is kept, so an entry being typed stays editable after its sign flips.
void TCalculatorEngine::SignChange() { SetDisplay(-GetDisplay()); }

void TCalculatorEngine::BtnClick(TCalcBtnKind Kind) {
  switch (Kind) {
    case cbNum0: case cbNum1: case cbNum2: case cbNum3: case cbNum4:
    case cbNum5: case cbNum6: case cbNum7: case cbNum8: case cbNum9:
      // Relies on cbNum0 to cbNum9 being consecutive: cbNum7 - cbNum0 is 7, giving '7'.
      CalcKey(static_cast<char>('0' + (Kind - cbNum0)));
      break;
    case cbSgn: CalcKey('_'); break;
    case cbDcm: CalcKey(FSettings.DecimalSeparator); break;
    case cbDiv: CalcKey('/'); break;
    case cbMul: CalcKey('*'); break;
    case cbSub: CalcKey('-'); break;
    case cbAdd: CalcKey('+'); break;
    case cbSqr: CalcKey('Q'); break;
    case cbPcnt: CalcKey('%'); break;
    case cbRev: CalcKey('R'); break;
    case cbEql: CalcKey('='); break;
    case cbBck: CalcKey('\b'); break;
    case cbClr: CalcKey('C'); break;
    case cbMP:
      if (FStatus != csError) {
        FStatus = csFirst;
        // For example, memory 1.5 with 2 shown stores 3.5 and shows the M indicator.
        const double Sum = FMemory + GetDisplay();
        // An overflowing sum is an error like any other result out of
        // range; the memory keeps its last finite value.
        if (!std::isfinite(Sum)) {
          Error();
          return;
        }
        FMemory = Sum;
        UpdateMemoryLabel();
      }
      break;
    case cbMS:
      if (FStatus != csError) {
        FStatus = csFirst;
        FMemory = GetDisplay();
        UpdateMemoryLabel();
      }
      break;
    case cbMR:
      if (FStatus != csError) {
        FStatus = csFirst;
        // CheckFirst after forcing csFirst turns the recalled value into a typed entry, so a
        // pending operator combines with it.
        CheckFirst();
        SetDisplay(FMemory);
      }
      break;
    case cbMC:
      FMemory = 0;
      UpdateMemoryLabel();
      break;
    case cbOk:
      if (FStatus != csError) {
        // Rewriting the display normalises a half-typed entry, so "12." becomes "12"; FOnOk fires
        // only if that did not end in Error.
        SetDisplay(GetDisplay());
        if (FStatus != csError) Fire(FOnOk);
      } else {
        ErrorBeep();
      }
      break;
    case cbCancel:
      // Cancel fires even in the error state.
      Fire(FOnCancel);
      break;
    case cbNone:
      break;
  }
}

void TCalculatorEngine::Copy() {
  if (FClipboardPut) FClipboardPut(FText);
}

void TCalculatorEngine::Paste() {
  if (!FClipboardGet) return;
  const std::optional<double> Value = ParsePastedNumber(FClipboardGet(), FSettings);
  if (!Value) {
    ErrorBeep();
    return;
  }
  // An entry, like typed digits: a pending operator applies to it, and the
  // next digit is appended to it.
  FStatus = csValid;
  SetDisplay(*Value);
}

void TCalculatorEngine::Clear() {
  FStatus = csFirst;
  SetDisplay(0);
  // With '=' pending, the next operator key combines nothing.
  FOperator = '=';
}

void TCalculatorEngine::CheckFirst() {
  if (FStatus == csFirst) {
    // The new entry starts from "0", which DigitKey then replaces.
    FStatus = csValid;
    SetCalcText("0");
  }
}

void TCalculatorEngine::SetCalcText(const std::string& Text) {
  // Unchanged text fires nothing, so the control and FOnTextChange see each change once.
  if (Text != FText) {
    FText = Text;
    TextChange();
  }
}

void TCalculatorEngine::TextChange() {
  if (FControl) FControl(FText);
  Fire(FOnTextChange);
}

void TCalculatorEngine::SetDisplay(double Value) {
  // Only a result beyond the range of a double is not finite here (square
  // root and division screen their own failures first).
  if (!std::isfinite(Value)) {
    Error();
    return;
  }
  const std::string Text = FormatGeneral(Value, WorkingPrecision(), FSettings);
  // FOnDisplayChange fires only when the formatted text differs, after the text change events.
  if (Text != FText) {
    SetCalcText(Text);
    Fire(FOnDisplayChange);
  }
}

double TCalculatorEngine::GetDisplay() const {
  // The error state reads as 0 rather than parsing ErrorText.
  if (FStatus == csError) return 0;
  return ParseDecimal(TrimSpaces(FText), FSettings);
}

void TCalculatorEngine::Error() {
  FStatus = csError;
  SetCalcText(ErrorText);
  ErrorBeep();
  Fire(FOnError);
}

void TCalculatorEngine::ErrorBeep() {
  if (FBeepOnError && FBeep) FBeep();
}

void TCalculatorEngine::UpdateMemoryLabel() {
  // The indicator shows M for any nonzero memory and is blank at 0.
  if (FMemoryLabel) FMemoryLabel(FMemory != 0 ? "M" : "");
}

int TCalculatorEngine::WorkingPrecision() const { return FPrecision > 2 ? FPrecision : 2; }

}  // namespace valuepad
