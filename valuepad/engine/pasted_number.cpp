#include "engine/pasted_number.h"

#include <algorithm>
#include <string>

#include "engine/parse_decimal.h"

namespace valuepad {

namespace {

// Spaces, tabs, line breaks and the Latin-1 no-break space, which word
// processors put between digit groups.
bool IsBlank(char Character) {
  return Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n' ||
         Character == '\xA0';
}

std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
  return Text;
}

bool IsDigit(char Character) { return Character >= '0' && Character <= '9'; }

// The decimal mark the text was written with: the locale's separator when
// it is there; otherwise a single point (so "0.5" pastes under a locale that
// writes "0,5"); otherwise none, and the number is whole.
char DecimalMarkOf(std::string_view Text, const NumberSettings& Settings) {
  if (Text.find(Settings.DecimalSeparator) != std::string_view::npos)
    return Settings.DecimalSeparator;
  if (std::count(Text.begin(), Text.end(), '.') == 1) return '.';
  return Settings.DecimalSeparator;
}

// The whole part with its grouping removed, or nothing when a separator
// does not stand between digit groups of three ("1,5" is not a grouped 15).
std::optional<std::string> Ungrouped(std::string_view Whole, char Grouping) {
  auto IsSeparator = [Grouping](char Character) {
    return IsBlank(Character) || Character == Grouping;
  };
  std::string Digits;
  std::size_t GroupLength = 0;
  bool Grouped = false;
  for (const char Character : Whole) {
    if (IsSeparator(Character)) {
      if (GroupLength == 0 || (Grouped && GroupLength != 3)) return std::nullopt;
      Grouped = true;
      GroupLength = 0;
      continue;
    }
    GroupLength = IsDigit(Character) ? GroupLength + 1 : 0;
    Digits += Character;
  }
  if (Grouped && GroupLength != 3) return std::nullopt;
  return Digits;
}

}  // namespace

std::optional<double> ParsePastedNumber(std::string_view Text, const NumberSettings& Settings) {
  Text = TrimBlanks(Text);
  const char Mark = DecimalMarkOf(Text, Settings);
  // A grouping separator that is also the decimal mark is the mark.
  const char Grouping = Settings.ThousandSeparator != Mark ? Settings.ThousandSeparator : ' ';

  const std::size_t MarkAt = Text.find(Mark);
  const auto Whole = Ungrouped(Text.substr(0, MarkAt), Grouping);
  if (!Whole) return std::nullopt;
  std::string Number = *Whole;
  if (MarkAt != std::string_view::npos)
    Number += Settings.DecimalSeparator + std::string(Text.substr(MarkAt + 1));
  return TryParseDecimal(Number, Settings);
}

}  // namespace valuepad
