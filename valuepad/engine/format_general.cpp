#include "engine/format_general.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace valuepad {

namespace {

// Never more than 15 significant digits come out, as in the display of the
// calculator this format was made for; a rounding carry adds one more.
constexpr int kMaxDigits = 15;

// Every digit of a positive finite double, exactly: a double m * 2^e with m
// odd has exactly -e decimals when e < 0, so fixed notation with that many
// decimals loses nothing. The smallest subnormal needs 1074 decimals.
class ExactDecimal {
 public:
  explicit ExactDecimal(double Magnitude) {
    int Exponent2 = 0;
    const double Fraction = std::frexp(Magnitude, &Exponent2);
    std::uint64_t Mantissa = static_cast<std::uint64_t>(std::ldexp(Fraction, 53));
    Exponent2 -= 53;
    const int Shift = std::countr_zero(Mantissa);
    Exponent2 += Shift;
    const int Decimals = Exponent2 < 0 ? -Exponent2 : 0;

    const auto Result = std::to_chars(Buffer_, Buffer_ + sizeof Buffer_, Magnitude,
                                      std::chars_format::fixed, Decimals);
    char* End = Result.ptr;
    char* Point = std::find(Buffer_, End, '.');
    if (Point != End) {
      // Close the gap left by the point so that the digits are contiguous.
      std::memmove(Buffer_ + 1, Buffer_, static_cast<std::size_t>(Point - Buffer_));
      Begin_ = Buffer_ + 1;
    } else {
      Begin_ = Buffer_;
    }
    const int IntegerDigits = static_cast<int>(Point - Buffer_);
    const char* FirstNonZero =
        std::find_if(Begin_, static_cast<const char*>(End), [](char C) { return C != '0'; });
    // Place value of the first significant digit: 10^Exponent_.
    Exponent_ = IntegerDigits - 1 - static_cast<int>(FirstNonZero - Begin_);
    Begin_ = FirstNonZero;
    End_ = End;
  }

  int Exponent() const { return Exponent_; }
  int Size() const { return static_cast<int>(End_ - Begin_); }
  char operator[](int Index) const { return Begin_[Index]; }

 private:
  char Buffer_[1100];
  const char* Begin_ = nullptr;
  const char* End_ = nullptr;
  int Exponent_ = 0;
};

// round-half-up(Magnitude / 10^Place) as decimal digits, at most
// kMaxDigits + 1 of them (the extra one only after a carry).
struct RoundedDigits {
  char Digits[kMaxDigits + 2] = {};
  int Size = 0;
};

RoundedDigits RoundAtPlace(const ExactDecimal& Exact, int Place) {
  RoundedDigits Out;
  const int Kept = Exact.Exponent() - Place + 1;
  if (Kept <= 0) {
    // Every digit lies below the rounding place; only a first digit directly
    // below it can round up to one unit.
    Out.Digits[0] = (Kept == 0 && Exact[0] >= '5') ? '1' : '0';
    Out.Size = 1;
    return Out;
  }
  for (int I = 0; I < Kept; ++I) Out.Digits[I] = I < Exact.Size() ? Exact[I] : '0';
  Out.Size = Kept;
  if (Kept < Exact.Size() && Exact[Kept] >= '5') {
    int I = Kept - 1;
    while (I >= 0 && Out.Digits[I] == '9') Out.Digits[I--] = '0';
    if (I >= 0) {
      ++Out.Digits[I];
    } else {
      std::memmove(Out.Digits + 1, Out.Digits, static_cast<std::size_t>(Out.Size));
      Out.Digits[0] = '1';
      ++Out.Size;
    }
  }
  return Out;
}

std::string ExponentForm(bool Negative, double Magnitude, int Precision, char Separator) {
  const int Significant = std::min(Precision, kMaxDigits);
  const ExactDecimal Exact(Magnitude);
  int Exponent = Exact.Exponent();
  RoundedDigits Rounded = RoundAtPlace(Exact, Exponent - (Significant - 1));
  if (Rounded.Size > Significant) {  // 9.99..5 became 10.00..
    ++Exponent;
    --Rounded.Size;
  }
  int Last = Rounded.Size;
  while (Last > 1 && Rounded.Digits[Last - 1] == '0') --Last;

  std::string Text;
  if (Negative) Text += '-';
  Text += Rounded.Digits[0];
  if (Last > 1) {
    Text += Separator;
    Text.append(Rounded.Digits + 1, static_cast<std::size_t>(Last - 1));
  }
  Text += 'E';
  if (Exponent < 0) Text += '-';
  Text += std::to_string(Exponent < 0 ? -Exponent : Exponent);
  return Text;
}

}  // namespace

std::string FormatGeneral(double Value, int Precision, const NumberSettings& Settings) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  Precision = std::clamp(Precision, 1, 17);
  const char Separator = Settings.DecimalSeparator;
  const bool Negative = std::signbit(Value);
  const double Magnitude = std::fabs(Value);

  if (Magnitude != 0 && Magnitude < 0.00001)
    return ExponentForm(Negative, Magnitude, Precision, Separator);

  // Fixed form: integer digits, separator, Decimals decimals; at most 15
  // significant digits produced, zeros beyond them.
  const int Decimals = std::min(Precision, kMaxDigits);
  std::string Text;
  if (Negative) Text += '-';
  std::size_t SeparatorIndex = 0;
  if (Magnitude == 0) {
    Text += '0';
    SeparatorIndex = Text.size();
    Text += Separator;
    Text.append(static_cast<std::size_t>(Decimals), '0');
  } else {
    const ExactDecimal Exact(Magnitude);
    const int Place = Exact.Exponent() >= 0
                          ? std::max(Exact.Exponent() - (kMaxDigits - 1), -Decimals)
                          : -Decimals;
    const RoundedDigits Rounded = RoundAtPlace(Exact, Place);
    if (Place >= 0) {
      Text.append(Rounded.Digits, static_cast<std::size_t>(Rounded.Size));
      Text.append(static_cast<std::size_t>(Place), '0');
      SeparatorIndex = Text.size();
      Text += Separator;
      Text.append(static_cast<std::size_t>(Decimals), '0');
    } else {
      const int Fraction = -Place;
      const int Integer = Rounded.Size - Fraction;
      if (Integer > 0) {
        Text.append(Rounded.Digits, static_cast<std::size_t>(Integer));
      } else {
        Text += '0';
      }
      SeparatorIndex = Text.size();
      Text += Separator;
      if (Integer < 0) Text.append(static_cast<std::size_t>(-Integer), '0');
      const int FromDigit = std::max(Integer, 0);
      Text.append(Rounded.Digits + FromDigit, static_cast<std::size_t>(Rounded.Size - FromDigit));
      Text.append(static_cast<std::size_t>(Decimals - Fraction), '0');
    }
  }

  // Positions count from 1, a leading "-" included.
  const int SeparatorPosition = static_cast<int>(SeparatorIndex) + 1;
  if (SeparatorPosition > Precision + 1)
    return ExponentForm(Negative, Magnitude, Precision, Separator);

  // The cut drops digits without rounding them again: 2/3 shows 6s only.
  const int Limit = Precision + 1 + (Negative ? 1 : 0);
  if (static_cast<int>(Text.size()) > Limit && SeparatorPosition < Limit)
    Text.resize(static_cast<std::size_t>(Limit));
  std::size_t Keep = Text.size();
  while (Keep > SeparatorIndex + 1 && Text[Keep - 1] == '0') --Keep;
  if (Keep == SeparatorIndex + 1) Keep = SeparatorIndex;
  Text.resize(Keep);
  return Text;
}

}  // namespace valuepad
