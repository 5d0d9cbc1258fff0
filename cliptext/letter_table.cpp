#include "letter_table.h"

#include <array>
#include <cstdint>

namespace cliptext {
namespace {

struct Letter {
  std::uint8_t dos;
  std::uint8_t ansi;
};

// Character: Ç é ç É á í ó ú ñ Ñ ¿ ¡ Á Í Ó Ú
constexpr Letter kLetters[16] = {
    {128, 199}, {130, 233}, {135, 231}, {144, 201}, {160, 225}, {161, 237}, {162, 243}, {163, 250},
    {164, 241}, {165, 209}, {168, 191}, {173, 161}, {181, 193}, {214, 205}, {224, 211}, {233, 218},
};

using ByteMap = std::array<std::uint8_t, 256>;

// A whole-byte map per direction: one lookup per byte, so that 161 and 233,
// which stand in both columns, are never translated twice.
constexpr ByteMap make_map(bool dos_to_ansi) {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) map[b] = static_cast<std::uint8_t>(b);
  for (const Letter& l : kLetters) {
    if (dos_to_ansi)
      map[l.dos] = l.ansi;
    else
      map[l.ansi] = l.dos;
  }
  return map;
}

constexpr ByteMap kDosToAnsi = make_map(true);
constexpr ByteMap kAnsiToDos = make_map(false);

void apply(const ByteMap& map, char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(map[static_cast<std::uint8_t>(text[i])]);
}

}  // namespace

void translate_dos_to_ansi(char* text, std::size_t length) { apply(kDosToAnsi, text, length); }
void translate_ansi_to_dos(char* text, std::size_t length) { apply(kAnsiToDos, text, length); }

}  // namespace cliptext
