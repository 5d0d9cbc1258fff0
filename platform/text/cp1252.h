// Windows-1252 <-> UTF-8, <-> UTF-16 and <-> ISO-8859-1 (the X11 STRING encoding).
#pragma once

#include <string>
#include <string_view>

namespace orvek::platform {

// Every byte has a character: the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value,
// as the desktop API's own conversion does, so that any byte goes through a
// UTF-8 peer and comes back unchanged.
std::string cp1252_to_utf8(std::string_view text);
// Characters Windows-1252 lacks, and malformed UTF-8, become "?".
std::string utf8_to_cp1252(std::string_view text);

std::u16string cp1252_to_utf16(std::string_view text);
// Characters Windows-1252 lacks, and unpaired surrogates, become "?"; a
// surrogate pair is one character.
std::string utf16_to_cp1252(std::u16string_view text);

// Malformed UTF-8 becomes U+FFFD; a character beyond the BMP is a surrogate pair.
std::u16string utf8_to_utf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

// Characters ISO-8859-1 lacks (the 27 typographic characters of 0x80..0x9F)
// become "?".
std::string cp1252_to_latin1(std::string_view text);
// C1 controls that Windows-1252 gives another meaning become "?".
std::string latin1_to_cp1252(std::string_view text);

// True when every byte of the text is also a Latin-1 character of the same
// meaning (no byte in 0x80..0x9F).
bool cp1252_is_latin1(std::string_view text);

}  // namespace orvek::platform
