/*
 * Checks the Windows-1252 conversions against tables of cases: parameterised suites run each
 * kBothWays row through both directions and each kFromUtf8 row from UTF-8 to Windows-1252, while
 * plain tests sweep every nonzero byte and spot-check the UTF-16 and Latin-1 paths. Each case's
 * name becomes the test's suffix through the naming lambda, so names must be distinct and made
 * only of letters, digits and underscores.
 */
#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace orvek::platform;

struct Case {
  const char* name;
  std::string cp1252;
  std::string utf8;
};

// Every row here is lossless and must convert in both directions; a row whose UTF-8 holds a
// character Windows-1252 lacks belongs in kFromUtf8 instead.
const Case kBothWays[] = {
    {"ascii", "Hola, mundo 123\n", "Hola, mundo 123\n"},
    {"spanish_letters", "\xf1\xd1\xbf\xa1\xe1\xe9\xed\xf3\xfa\xc1\xc9\xcd\xd3\xda\xc7\xe7",
     "ñÑ¿¡áéíóúÁÉÍÓÚÇç"},
    {"typographic_high_half", "\x80\x85\x93\x94\x99\x9f", "€…“”™Ÿ"},
    {"undefined_bytes_as_c1_controls", "\x81\x8d\x8f\x90\x9d", "\u0081\u008d\u008f\u0090\u009d"},
    {"latin1_edges", "\xa0\xff", "\u00a0\u00ff"},
    {"empty", "", ""},
};

class BothWays : public testing::TestWithParam<Case> {};

TEST_P(BothWays, ConvertsAndComesBack) {
  EXPECT_EQ(cp1252_to_utf8(GetParam().cp1252), GetParam().utf8);
  EXPECT_EQ(utf8_to_cp1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Cp1252, BothWays, testing::ValuesIn(kBothWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1252, EveryByteSurvivesUtf8) {
  std::string all;
  // Bytes 0x01 to 0xFF, the five undefined ones included, must each come back unchanged after the
  // round trip through UTF-8.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

struct Lossy {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

// Each expected "?" is one U+FFFD from decode_utf8: "\xc0\xaf" gives two because 0xC0 is never a
// valid lead and 0xAF then stands alone, while "\xe0\x80\xaf" takes both continuation bytes,
// decodes to 0x2F, below the 0x800 minimum, and gives one.
const Lossy kFromUtf8[] = {
    {"cjk", "a日本b", "a??b"},
    {"emoji_four_bytes", "x😀y", "x?y"},
    {"stray_continuation", "a\x80z", "a?z"},
    {"truncated_sequence_at_end", "ab\xe2\x82", "ab?"},
    {"truncated_sequence_inside", "a\xc3z", "a?z"},
    {"overlong_slash", "\xc0\xaf", "??"},
    {"overlong_three_bytes", "\xe0\x80\xaf", "?"},
    {"surrogate", "\xed\xa0\x80", "?"},
    {"beyond_unicode", "\xf4\x90\x80\x80", "?"},
};

class FromUtf8 : public testing::TestWithParam<Lossy> {};

TEST_P(FromUtf8, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Cp1252, FromUtf8, testing::ValuesIn(kFromUtf8),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1252, Utf16BothWaysAndLossy) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf16_to_cp1252(cp1252_to_utf16(all)), all);
  EXPECT_EQ(cp1252_to_utf16("\x80\xf1%"), u"\u20ac\u00f1%");
  EXPECT_EQ(utf16_to_cp1252(u"a\u65e5b"), "a?b");
  EXPECT_EQ(utf16_to_cp1252(u"x\U0001F600y"), "x?y");  // one character for the pair
  // An unpaired high surrogate followed by an ordinary unit becomes one "?" and the following 'b'
  // is kept.
  EXPECT_EQ(utf16_to_cp1252(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
  EXPECT_EQ(utf16_to_utf8(u"\u00f1\u20ac\U0001F600%"), "ñ€😀%");
  // A lone low surrogate at the end becomes U+FFFD in the UTF-8, rather than being dropped.
  EXPECT_EQ(utf16_to_utf8(std::u16string(u"a") + char16_t(0xDC00)), "a\uFFFD");
}

TEST(Cp1252, Utf8ToUtf16) {
  EXPECT_EQ(utf8_to_utf16("se\xc3\xb1or d\xc3\xad" "a"), u"se\u00f1or d\u00eda");
  EXPECT_EQ(utf8_to_utf16("\xe2\x82\xac%"), u"\u20ac%");
  EXPECT_EQ(utf8_to_utf16("x\xf0\x9f\x98\x80y"), u"x\U0001F600y");  // a surrogate pair
  // The stray 0x80 and the truncated 0xC3 at the end each give exactly one U+FFFD.
  EXPECT_EQ(utf8_to_utf16("a\x80z\xc3"), u"a\uFFFDz\uFFFD");
  EXPECT_EQ(utf8_to_utf16(""), u"");
}

TEST(Cp1252, Latin1KeepsSharedBytesOnly) {
  // 0x80 has a typographic meaning in Windows-1252 and becomes "?", while 0x81 maps to itself in
  // kHigh and is kept.
  EXPECT_EQ(cp1252_to_latin1("\xf1\x80\x81\xa0z"), "\xf1?\x81\xa0z");
  EXPECT_EQ(latin1_to_cp1252("\xf1\x80\x81\xa0z"), "\xf1?\x81\xa0z");
  EXPECT_TRUE(cp1252_is_latin1("\xf1\x81\xff"));
  EXPECT_FALSE(cp1252_is_latin1("a\x80"));
}

}  // namespace
