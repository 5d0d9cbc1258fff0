/*
 * Drives the clipboard API the way a caller would. write_text, read_text and formats each open the
 * clipboard, do one job and close it again. with_clipboard_held_by_other_thread coordinates a
 * second thread through two promises, so the calling thread runs its code only while that thread
 * holds the clipboard open.
 */
#include "support.h"

#include <cstring>
#include <future>
#include <thread>

namespace clipboard_test {

using namespace orvek::platform;

bool write_text(std::string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return false;
  auto* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  GlobalUnlock(block);
  // If the open fails, the block was never handed over and is still ours to free.
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
  if (!taken) GlobalFree(block);
  CloseClipboard();
  return taken;
}

std::optional<std::string> read_text() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  bool text = false;
  // GetClipboardData is asked only when the walk listed CF_TEXT. The copy stops at the block's
  // first NUL.
  for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) text = text || f == CF_TEXT;
  std::optional<std::string> out;
  if (HGLOBAL block = text ? GetClipboardData(CF_TEXT) : nullptr) {
    out = std::string(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return out;
}

std::vector<UINT> formats() {
  std::vector<UINT> out;
  if (!OpenClipboard(nullptr)) return out;
  for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) out.push_back(f);
  CloseClipboard();
  return out;
}

void with_clipboard_held_by_other_thread(const std::function<void()>& while_held) {
  std::promise<bool> opened;
  std::promise<void> release;
  std::thread other([&] {
    const bool ok = OpenClipboard(nullptr);
    // The result is reported before waiting, so the main thread knows whether the clipboard is
    // actually held.
    opened.set_value(ok);
    release.get_future().wait();
    if (ok) CloseClipboard();
  });
  if (opened.get_future().get()) while_held();
  // release is set even when the open failed, so the other thread always finishes and join
  // returns.
  release.set_value();
  other.join();
}

}  // namespace clipboard_test
