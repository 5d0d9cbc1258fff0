// The sixteen Spanish letters between the scripts' DOS code page (850) and
// the clipboard's ANSI code page (Windows-1252).
#pragma once

#include <cstddef>

namespace cliptext {

// Each byte is looked up once, in the column of the direction, and replaced
// at most once; bytes outside that column stay as they are.
void translate_dos_to_ansi(char* text, std::size_t length);
void translate_ansi_to_dos(char* text, std::size_t length);

}  // namespace cliptext
