/*
 * Parses a module's globals declaration text line by line, consuming a string_view from the front:
 * each line must be exactly "INT ", a name, " = ", a decimal 32-bit value and "; \n", with that
 * spacing and nothing else. Any deviation throws std::invalid_argument naming the one-based line,
 * and a name declared twice is refused.
 */
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include "module_loader.h"

namespace orvek {

namespace {

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

[[noreturn]] void fail(int line, const std::string& what) {
    throw std::invalid_argument("globals declaration line " + std::to_string(line) + ": " + what);
}

void expect(std::string_view& rest, std::string_view token, int line) {
    if (rest.substr(0, token.size()) != token) {
        std::string shown;
        // A newline in the expected token is shown as \n so the message stays on one line.
        for (char c : token) shown += (c == '\n') ? std::string("\\n") : std::string(1, c);
        fail(line, "expected \"" + shown + "\"");
    }
    rest.remove_prefix(token.size());
}

}  // namespace

std::vector<DeclaredGlobal> parse_globals_declaration(std::string_view text) {
    std::vector<DeclaredGlobal> globals;
    std::string_view rest = text;
    // The loop stops only when the text is used up, so the last line must end with its newline
    // too; an empty text gives no globals.
    for (int line = 1; !rest.empty(); ++line) {
        expect(rest, "INT ", line);
        size_t name_length = 0;
        while (name_length < rest.size() && is_name_char(rest[name_length])) ++name_length;
        // A name may not begin with a digit: "INT 2x = 1; \n" fails here even though both
        // characters are name characters.
        if (name_length == 0 || std::isdigit(static_cast<unsigned char>(rest[0])) != 0) fail(line, "expected a variable name");
        DeclaredGlobal global{std::string(rest.substr(0, name_length)), 0};
        rest.remove_prefix(name_length);
        expect(rest, " = ", line);

        int64_t value = 0;
        const char* begin = rest.data();
        const char* end = rest.data() + rest.size();
        // from_chars takes a leading minus but not a plus; this check gives the plus its own
        // message.
        if (begin != end && *begin == '+') fail(line, "expected a decimal value");
        // Parsing into int64_t lets a value such as 2147483648 reach the range test below; a value
        // too large even for int64_t sets result_out_of_range and fails with the same message.
        auto [stop, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            fail(line, "expected a decimal value in the 32-bit range");
        }
        global.initial_value = static_cast<int32_t>(value);
        rest.remove_prefix(static_cast<size_t>(stop - begin));
        expect(rest, "; \n", line);

        // A linear search over the earlier globals, so checking is quadratic in their count.
        for (const DeclaredGlobal& earlier : globals) {
            if (earlier.name == global.name) fail(line, global.name + " is declared twice");
        }
        globals.push_back(std::move(global));
    }
    return globals;
}

}  // namespace orvek
