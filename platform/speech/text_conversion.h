// Conversions between the ANSI code page (Windows-1252 here) and UTF-16 text.
#pragma once

#include "com.h"

inline constexpr unsigned CP_ACP = 0;

ORVEK_SPEECH_API int lstrlenW(const char16_t* text);
// length -1: the text is zero-terminated and the terminator is converted too.
// Returns the units written, or 0 when the buffer is too small (it is then
// filled as far as it goes) or an argument is bad. A character the code page
// lacks becomes "?".
ORVEK_SPEECH_API int WideCharToMultiByte(unsigned code_page, DWORD flags, const char16_t* text, int length,
                                         char* buffer, int buffer_size, const char* default_char,
                                         BOOL* used_default_char);
ORVEK_SPEECH_API int MultiByteToWideChar(unsigned code_page, DWORD flags, const char* text, int length,
                                         char16_t* buffer, int buffer_size);
