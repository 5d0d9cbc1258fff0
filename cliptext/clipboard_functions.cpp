/*
 * Moves text between script strings and the Windows clipboard as CF_TEXT. A write copies the
 * string into a working buffer, translates it DOS to ANSI, copies that into a movable global block
 * and hands the block to the clipboard. A read copies the locked clipboard text, translates it
 * back and returns it as a new string. Each call opens and closes the clipboard itself.
 */
#include "clipboard_functions.h"

#include <cstdlib>
#include <cstring>

#include "letter_table.h"
#include "platform/clipboard/clipboard.h"
#include "runtime_services.h"

namespace cliptext {
namespace {

using namespace orvek::platform;

constexpr char kErrorText[] = "Error, clipboard data type isn't a string or it's empty.";

// The module's own copy of a text.  ORVEK_CLIPTEXT_BUFFER_LIMIT=<bytes> makes
// larger ones fail as if memory were exhausted, so that the out-of-memory
// paths can be run from a script.
char* allocate_working_buffer(std::size_t bytes) {
  if (const char* limit = std::getenv("ORVEK_CLIPTEXT_BUFFER_LIMIT")) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(limit, &end, 10);
    // The limit applies only when the whole variable is a decimal number; with 10, a ten-letter
    // text needs 11 bytes and fails.
    if (*limit && end && *end == '\0' && bytes > n) return nullptr;
  }
  return static_cast<char*>(std::malloc(bytes));
}

int32_t error_text() { return string_new(kErrorText); }

}  // namespace

int32_t CLIPBOARD_WRITE(Instance, const int32_t* params) {
  const StringId text_id = params[0];
  int32_t result = -1;
  HGLOBAL block = nullptr;
  bool clipboard_took_block = false;

  const char* text = string_get(text_id);
  if (!text) text = "";
  const std::size_t n = std::strlen(text);
  char* buffer = allocate_working_buffer(n + 1);
  if (buffer) {
    std::memcpy(buffer, text, n + 1);
    // Translation works on the private copy because string_get's text is const.
    translate_dos_to_ansi(buffer, n);
    block = GlobalAlloc(GMEM_MOVEABLE, n + 1);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (bytes) {
      std::memcpy(bytes, buffer, n + 1);
      GlobalUnlock(block);
      // The clipboard is open only from here to the close below.
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        // The clipboard owns the block only when this succeeds; otherwise it is freed below.
        clipboard_took_block = SetClipboardData(CF_TEXT, block) != nullptr;
        CloseClipboard();
        if (clipboard_took_block) result = 1;
      }
    }
  }

  std::free(buffer);
  if (block && !clipboard_took_block) GlobalFree(block);
  // The parameter string is discarded on every path, success or failure.
  string_discard(text_id);
  return result;
}

int32_t CLIPBOARD_READ(Instance, const int32_t*) {
  if (!OpenClipboard(nullptr)) return error_text();

  bool has_text = false;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
    if (format == CF_TEXT) has_text = true;

  HGLOBAL block = has_text ? GetClipboardData(CF_TEXT) : nullptr;
  const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    CloseClipboard();
    return error_text();
  }
  const std::size_t n = std::strlen(bytes);
  char* buffer = allocate_working_buffer(n + 1);
  if (buffer) std::memcpy(buffer, bytes, n + 1);
  // The copy is taken while locked, so the clipboard can be closed before translation.
  GlobalUnlock(block);
  CloseClipboard();
  // Out of memory gives the same error text as an empty clipboard.
  if (!buffer) return error_text();

  translate_ansi_to_dos(buffer, n);
  const StringId id = string_new(buffer);
  std::free(buffer);
  return id;
}

}  // namespace cliptext
