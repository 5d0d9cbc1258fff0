// Movable blocks: an owned heap allocation with a lock count.  Handles are
// checked against the live set, so a stale or foreign handle is refused
// instead of being dereferenced.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "internal.h"

namespace orvek::platform {
namespace {

struct Block {
  std::size_t size = 0;
  unsigned char* bytes = nullptr;
  unsigned locks = 0;
  bool clipboard_owned = false;
};

struct Registry {
  std::mutex mutex;
  std::unordered_set<Block*> live;
};

// The clipboard makes sure this exists before itself (block_registry_ready),
// so that it is destroyed after the clipboard has freed its blocks, also when
// a module holding this code is unloaded.
Registry& registry() {
  static Registry r;
  return r;
}

// ORVEK_CLIPBOARD_ALLOC_LIMIT=<bytes> makes larger allocations fail as if
// memory were exhausted, so that callers' out-of-memory paths can be run.
std::size_t alloc_limit() {
  static const std::size_t limit = [] {
    const char* v = std::getenv("ORVEK_CLIPBOARD_ALLOC_LIMIT");
    if (!v || !*v) return static_cast<std::size_t>(-1);
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    return (end && *end == '\0') ? static_cast<std::size_t>(n) : static_cast<std::size_t>(-1);
  }();
  return limit;
}

Block* find(HGLOBAL h) {
  auto* b = static_cast<Block*>(h);
  return registry().live.count(b) ? b : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT /*flags*/, SIZE_T bytes) {
  if (bytes > alloc_limit()) return nullptr;
  auto* b = new (std::nothrow) Block;
  if (!b) return nullptr;
  // One zero byte more than asked for: a reader that looks for the NUL of a
  // text never runs past the block, whatever a writer left in it.
  b->bytes = static_cast<unsigned char*>(bytes < static_cast<SIZE_T>(-1) ? std::calloc(bytes + 1, 1) : nullptr);
  if (!b->bytes) {
    delete b;
    return nullptr;
  }
  b->size = bytes;
  try {
    std::lock_guard lock(registry().mutex);
    registry().live.insert(b);
  } catch (const std::bad_alloc&) {
    std::free(b->bytes);
    delete b;
    return nullptr;
  }
  return b;
}

LPVOID GlobalLock(HGLOBAL h) {
  std::lock_guard lock(registry().mutex);
  Block* b = find(h);
  if (!b) return nullptr;
  ++b->locks;
  return b->bytes;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard lock(registry().mutex);
  Block* b = find(h);
  if (!b || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  Block* b = nullptr;
  {
    std::lock_guard lock(registry().mutex);
    b = find(h);
    if (!b || b->clipboard_owned) return h;
    registry().live.erase(b);
  }
  std::free(b->bytes);
  delete b;
  return nullptr;
}

namespace detail {

void block_registry_ready() { registry(); }

bool block_text(HGLOBAL h, std::string& out) {
  std::lock_guard lock(registry().mutex);
  Block* b = find(h);
  if (!b) return false;
  const void* nul = std::memchr(b->bytes, 0, b->size);
  const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - b->bytes) : b->size;
  out.assign(reinterpret_cast<const char*>(b->bytes), n);
  return true;
}

HGLOBAL block_from_text(std::string_view text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!h) return nullptr;
  std::lock_guard lock(registry().mutex);
  Block* b = find(h);
  std::memcpy(b->bytes, text.data(), text.size());
  b->bytes[text.size()] = 0;
  return h;
}

bool block_set_owned(HGLOBAL h, bool clipboard_owned) {
  std::lock_guard lock(registry().mutex);
  Block* b = find(h);
  if (!b) return false;
  b->clipboard_owned = clipboard_owned;
  return true;
}

void block_release(HGLOBAL h) {
  if (!h) return;
  {
    std::lock_guard lock(registry().mutex);
    Block* b = find(h);
    if (!b) return;
    b->clipboard_owned = false;
  }
  GlobalFree(h);
}

}  // namespace detail
}  // namespace orvek::platform
