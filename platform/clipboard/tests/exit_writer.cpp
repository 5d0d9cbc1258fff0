// Puts its argument (Windows-1252 bytes) on the clipboard and exits at once.
#include <cstring>

#include "platform/clipboard/clipboard.h"

using namespace orvek::platform;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::size_t n = std::strlen(argv[1]);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n + 1);
  if (!block) return 1;
  std::memcpy(GlobalLock(block), argv[1], n + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) return 1;
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
  if (!taken) GlobalFree(block);
  CloseClipboard();
  return taken ? 0 : 1;
}
