/*
 * Stands in for Windows text functions on top of the cp1252 conversions: each call checks the code
 * page and flags, measures the input, converts it whole, then copies out through copy_out, which
 * gives 0 rather than a partial count when the result does not fit.
 */
#include "text_conversion.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/cp1252.h"

int lstrlenW(const char16_t* text) {
    if (text == nullptr) return 0;
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

namespace {

// Copies what fits; the result follows the platform: the count written, or 0
// when the whole did not fit.
template <typename Unit>
int copy_out(const std::basic_string<Unit>& converted, Unit* buffer, int buffer_size) {
    // There is no size query: a null buffer or a zero size gives 0, the same as a failure.
    if (buffer == nullptr || buffer_size <= 0) return 0;
    const size_t fits = std::min(converted.size(), static_cast<size_t>(buffer_size));
    std::memcpy(buffer, converted.data(), fits * sizeof(Unit));
    // Five converted units into a buffer of 3: three are copied and the result is 0.
    return fits == converted.size() ? static_cast<int>(fits) : 0;
}

}  // namespace

int WideCharToMultiByte(unsigned code_page, DWORD flags, const char16_t* text, int length, char* buffer,
                        int buffer_size, const char* /*default_char*/, BOOL* used_default_char) {
    if (code_page != CP_ACP || flags != 0 || text == nullptr || length < -1) return 0;
    // With -1, "ab" gives 3 units, so the terminator is converted and counted.
    const size_t units = length == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(length);
    const std::string converted = orvek::platform::utf16_to_cp1252(std::u16string_view(text, units));
    // A replaced character shows up as a round trip that differs from the input.
    if (used_default_char != nullptr) {
        *used_default_char = orvek::platform::cp1252_to_utf16(converted) != std::u16string_view(text, units);
    }
    return copy_out(converted, buffer, buffer_size);
}

int MultiByteToWideChar(unsigned code_page, DWORD flags, const char* text, int length, char16_t* buffer,
                        int buffer_size) {
    if (code_page != CP_ACP || flags != 0 || text == nullptr || length < -1) return 0;
    const size_t bytes = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    return copy_out(orvek::platform::cp1252_to_utf16(std::string_view(text, bytes)), buffer, buffer_size);
}
