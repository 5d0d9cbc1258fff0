// The clipboard operations: who holds the clipboard open, the enumeration
// walk, and the choice of backend.
#include "clipboard.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "internal.h"

namespace orvek::platform {
namespace {

// Stands in when X11 was asked for and no display can be opened: the
// clipboard then cannot be opened at all.
class UnusableBackend final : public detail::Backend {
 public:
  bool usable() const override { return false; }
  bool empty() override { return false; }
  bool set_text(HGLOBAL) override { return false; }
  std::vector<UINT> formats() override { return {}; }
  HGLOBAL text() override { return nullptr; }
  void closed() override {}
};

std::unique_ptr<detail::Backend> choose_backend() {
  const char* v = std::getenv("ORVEK_CLIPBOARD");
  const std::string choice = v ? v : "";
  if (choice == "memory") return detail::make_memory_backend();
  if (!choice.empty() && choice != "x11")
    std::fprintf(stderr, "orvek clipboard: ORVEK_CLIPBOARD=%s is neither x11 nor memory; choosing by display\n",
                 choice.c_str());
  if (auto x11 = detail::make_x11_backend()) return x11;
  if (choice == "x11") {
    std::fprintf(stderr, "orvek clipboard: ORVEK_CLIPBOARD=x11 but no X display can be opened; the clipboard stays closed\n");
    return std::make_unique<UnusableBackend>();
  }
  return detail::make_memory_backend();
}

struct Clipboard {
  std::mutex mutex;
  bool open = false;
  std::thread::id opener;
  std::unique_ptr<detail::Backend> backend;
  std::vector<UINT> listed;  // formats of the walk in progress; opener only

  // ORVEK_CLIPBOARD_TEST_HOLDER=1: a thread of this process holds the
  // clipboard open from the first use until the process ends, so that the
  // busy paths of callers can be run from a script.
  std::thread holder;
  std::condition_variable holder_cv;
  bool holder_stop = false;

  Clipboard() : backend((detail::block_registry_ready(), choose_backend())) {
    const char* hold = std::getenv("ORVEK_CLIPBOARD_TEST_HOLDER");
    if (hold && std::strcmp(hold, "1") == 0 && backend->usable()) {
      holder = std::thread([this] {
        std::unique_lock lock(mutex);
        holder_cv.wait(lock, [this] { return holder_stop; });
        open = false;
      });
      // Opened on the holder's behalf: nothing else can use the clipboard
      // before this constructor has returned.
      std::lock_guard lock(mutex);
      open = true;
      opener = holder.get_id();
    }
  }

  ~Clipboard() {
    if (holder.joinable()) {
      {
        std::lock_guard lock(mutex);
        holder_stop = true;
      }
      holder_cv.notify_one();
      holder.join();
    }
    backend.reset();
  }

  bool take(std::thread::id me) {
    std::lock_guard lock(mutex);
    if (!backend->usable()) return false;
    if (open && opener != me) return false;
    open = true;
    opener = me;
    return true;
  }

  bool held_by_caller() {
    std::lock_guard lock(mutex);
    return open && opener == std::this_thread::get_id();
  }
};

Clipboard& clipboard() {
  static Clipboard c;
  return c;
}

// The operations report failure through their results only: running out of
// memory, or an event thread that could not run, gives the failure value.
template <typename Result, typename Body>
Result or_failure(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace

BOOL OpenClipboard(HWND /*owner*/) {
  return or_failure<BOOL>(FALSE, [] { return clipboard().take(std::this_thread::get_id()) ? TRUE : FALSE; });
}

BOOL CloseClipboard() {
  return or_failure<BOOL>(FALSE, [] {
    Clipboard& c = clipboard();
    if (!c.held_by_caller()) return FALSE;
    // The backend lets go of what it fetched before another thread may open.
    c.listed.clear();
    c.backend->closed();
    std::lock_guard lock(c.mutex);
    c.open = false;
    c.opener = {};
    return TRUE;
  });
}

BOOL EmptyClipboard() {
  return or_failure<BOOL>(FALSE, [] {
    Clipboard& c = clipboard();
    if (!c.held_by_caller()) return FALSE;
    return c.backend->empty() ? TRUE : FALSE;
  });
}

UINT EnumClipboardFormats(UINT format) {
  return or_failure<UINT>(0, [format]() -> UINT {
    Clipboard& c = clipboard();
    if (!c.held_by_caller()) return 0;
    if (format == 0) {
      c.listed = c.backend->formats();
      return c.listed.empty() ? 0 : c.listed.front();
    }
    auto it = std::find(c.listed.begin(), c.listed.end(), format);
    if (it == c.listed.end() || ++it == c.listed.end()) return 0;
    return *it;
  });
}

HANDLE GetClipboardData(UINT format) {
  return or_failure<HANDLE>(nullptr, [format]() -> HANDLE {
    Clipboard& c = clipboard();
    if (!c.held_by_caller() || format != CF_TEXT) return nullptr;
    return c.backend->text();
  });
}

HANDLE SetClipboardData(UINT format, HANDLE block) {
  Clipboard& c = clipboard();
  if (!c.held_by_caller() || format != CF_TEXT || !block) return nullptr;
  if (!detail::block_set_owned(block, true)) return nullptr;
  if (!or_failure(false, [&] { return c.backend->set_text(block); })) {
    // Refused: the caller keeps the block and frees it itself.
    detail::block_set_owned(block, false);
    return nullptr;
  }
  return block;
}

namespace detail {

UINT registered_format(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, UINT> numbers;
  std::lock_guard lock(mutex);
  auto [it, added] = numbers.emplace(name, 0xC000 + static_cast<UINT>(numbers.size()));
  return it->second;
}

}  // namespace detail
}  // namespace orvek::platform
