#include "engine/number_settings.h"

#include <langinfo.h>
#include <locale.h>

namespace valuepad {

namespace {

char FirstCharOr(std::string_view Text, char Fallback) {
  if (Text.empty()) return Fallback;
  const auto First = static_cast<unsigned char>(Text.front());
  // A high byte followed by more bytes is a UTF-8 sequence (for example the
  // narrow no-break space some locales group digits with); its first byte
  // alone would be a broken character on the display.
  if (First >= 0x80 && Text.size() > 1) return Fallback;
  return Text.front();
}

}  // namespace

NumberSettings NumberSettingsFromTexts(std::string_view Decimal,
                                       std::string_view Thousands) {
  return NumberSettings{FirstCharOr(Decimal, '.'), FirstCharOr(Thousands, ',')};
}

NumberSettings NumberSettingsFromLocale(const char* LocaleName) {
  locale_t Locale = newlocale(LC_NUMERIC_MASK, LocaleName, static_cast<locale_t>(0));
  if (Locale == static_cast<locale_t>(0)) return NumberSettingsFromTexts("", "");
  const NumberSettings Settings = NumberSettingsFromTexts(
      nl_langinfo_l(RADIXCHAR, Locale), nl_langinfo_l(THOUSEP, Locale));
  freelocale(Locale);
  return Settings;
}

const NumberSettings& ProcessNumberSettings() {
  static const NumberSettings Settings = NumberSettingsFromLocale("");
  return Settings;
}

}  // namespace valuepad
