/*
 * Reads a decimal text into a double in stages. ParseDecimal rejects misplaced separators and
 * turns the locale's decimal separator into a point. ScanNumber then checks the grammar and notes
 * the sign, where the unsigned digits start and the decimal exponent of the first significant
 * digit. std::from_chars converts the unsigned digits. A conversion out of double range becomes
 * the largest double or zero, chosen by that exponent, and the sign is put on last.
 * TryParseDecimal runs the same path and turns ConversionError into an empty optional.
 */
#include "engine/parse_decimal.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace valuepad {

namespace {

std::string InvalidFloatMessage(std::string_view Text) {
  std::string Message = "\"";
  Message.append(Text);
  Message.append("\" is an invalid float");
  return Message;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// What the grammar check learns on the way: where the unsigned number starts
// and the decimal exponent of its first significant digit, which tells an
// overflow from an underflow when the conversion is out of range.
struct Scan {
  bool Valid = false;
  bool Negative = false;
  std::size_t NumberStart = 0;
  // The power of ten of the first nonzero digit: -3 for "0.005", 4 for "123.4e2".
  long LeadingExponent = 0;
};

Scan ScanNumber(std::string_view T) {
  Scan Out;
  std::size_t I = 0;
  while (I < T.size() && (T[I] == ' ' || T[I] == '\t')) ++I;
  // std::from_chars accepts no leading plus, so the sign is consumed here and ParseDecimal applies
  // it to the converted magnitude.
  if (I < T.size() && (T[I] == '+' || T[I] == '-')) Out.Negative = T[I++] == '-';
  Out.NumberStart = I;

  // Digits before and after the point; the exponent is saturated so that a
  // text with an absurd exponent cannot overflow the counter.
  long IntegerDigits = 0, LeadingZeros = 0, Digits = 0;
  bool Significant = false, InFraction = false;
  // Significant turns true at the first nonzero digit; integer digits are counted only from there,
  // and fraction zeros only before it, so "00.0052" gives IntegerDigits 0 and LeadingZeros 2.
  for (; I < T.size(); ++I) {
    const char C = T[I];
    if (IsDigit(C)) {
      ++Digits;
      if (C != '0') Significant = true;
      if (!InFraction && Significant) ++IntegerDigits;
      if (InFraction && !Significant) ++LeadingZeros;
    } else if (C == '.' && !InFraction) {
      InFraction = true;
    } else {
      break;
    }
  }
  // An empty text, or a sign or point with no digit, is not a number.
  if (Digits == 0) return Out;

  long Exponent = 0;
  if (I < T.size() && (T[I] == 'E' || T[I] == 'e')) {
    ++I;
    bool ExponentNegative = false;
    if (I < T.size() && (T[I] == '+' || T[I] == '-')) ExponentNegative = T[I++] == '-';
    const std::size_t ExponentStart = I;
    for (; I < T.size() && IsDigit(T[I]); ++I)
      if (Exponent < 100000) Exponent = Exponent * 10 + (T[I] - '0');
    // An exponent mark without digits, as in "1E", makes the text invalid.
    if (I == ExponentStart) return Out;
    if (ExponentNegative) Exponent = -Exponent;
  }
  Out.Valid = I == T.size();
  Out.LeadingExponent = (IntegerDigits > 0 ? IntegerDigits - 1 : -(LeadingZeros + 1)) + Exponent;
  return Out;
}

}  // namespace

ConversionError::ConversionError(std::string_view Text)
    : std::runtime_error(InvalidFloatMessage(Text)) {}

double ParseDecimal(std::string_view Text, const NumberSettings& Settings) {
  const char Decimal = Settings.DecimalSeparator;
  const char Thousand = Settings.ThousandSeparator;
  // Grouping is refused here: a thousands separator that differs from the decimal one rejects the
  // text, and pasted texts have theirs removed before they arrive.
  if (Thousand != Decimal && Text.find(Thousand) != std::string_view::npos)
    throw ConversionError(Text);
  // Under a comma decimal separator "1.5" is rejected rather than read with a point.
  if (Decimal != '.' && Text.find('.') != std::string_view::npos) throw ConversionError(Text);

  std::string Normal(Text);
  // Only the first decimal separator becomes a point; a second one stays and fails the scan.
  if (const auto Point = Normal.find(Decimal); Point != std::string::npos) Normal[Point] = '.';
  // Only spaces are trimmed here; ScanNumber skips leading tabs, and a trailing tab makes the text
  // invalid.
  const auto First = Normal.find_first_not_of(' ');
  const auto Last = Normal.find_last_not_of(' ');
  const std::string_view Trimmed =
      First == std::string::npos ? std::string_view()
                                 : std::string_view(Normal).substr(First, Last - First + 1);

  const Scan Number = ScanNumber(Trimmed);
  if (!Number.Valid) throw ConversionError(Text);

  double Magnitude = 0;
  const char* Begin = Trimmed.data() + Number.NumberStart;
  const auto Result = std::from_chars(Begin, Trimmed.data() + Trimmed.size(), Magnitude);
  // from_chars leaves Magnitude untouched on this error, so it is set here: "1e400" has leading
  // exponent 400 and reads as the largest double, "1e-400" has -400 and reads as 0.
  if (Result.ec == std::errc::result_out_of_range) {
    Magnitude = Number.LeadingExponent >= 0 ? std::numeric_limits<double>::max() : 0.0;
  } else if (Result.ec != std::errc() || Result.ptr != Trimmed.data() + Trimmed.size()) {
    throw ConversionError(Text);
  }
  // The sign goes on last, so "-0" gives negative zero and "-1e400" the lowest double.
  return Number.Negative ? -Magnitude : Magnitude;
}

std::optional<double> TryParseDecimal(std::string_view Text, const NumberSettings& Settings) {
  try {
    return ParseDecimal(Text, Settings);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

}  // namespace valuepad
