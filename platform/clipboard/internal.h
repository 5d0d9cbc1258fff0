// Shared by the clipboard front end, the global-memory blocks and the backends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard.h"

namespace orvek::platform::detail {

// Makes the registry of blocks, which must outlive the clipboard.
void block_registry_ready();
// Text of a block: its bytes up to the first NUL (or its end).  False for an
// unknown handle.
bool block_text(HGLOBAL block, std::string& out);
// A new block holding `text` and a NUL; null when memory is short.
HGLOBAL block_from_text(std::string_view text);
// Marks a block as the clipboard's (GlobalFree refuses it) or hands it back.
// False for an unknown handle.
bool block_set_owned(HGLOBAL block, bool clipboard_owned);
// Frees a block whatever its owner (the clipboard letting go of its own).
void block_release(HGLOBAL block);

// One way of keeping the clipboard.  Only the thread that holds the
// clipboard open calls these, one at a time.
class Backend {
 public:
  virtual ~Backend() = default;
  // False when the backend cannot work at all; OpenClipboard then fails.
  virtual bool usable() const { return true; }
  // Drops the content and takes the clipboard.
  virtual bool empty() = 0;
  // Takes an adopted block as CF_TEXT; false when the clipboard refuses it.
  virtual bool set_text(HGLOBAL block) = 0;
  // Formats available now, CF_TEXT first when there is text.
  virtual std::vector<UINT> formats() = 0;
  // The CF_TEXT block, or null.
  virtual HGLOBAL text() = 0;
  // The open ended: data fetched for it may go.
  virtual void closed() = 0;
};

std::unique_ptr<Backend> make_memory_backend();
// Null when no display can be opened.
std::unique_ptr<Backend> make_x11_backend();

// The keeper program beside this code's own file: in an installed tree
// (<libdir>/orvek/modules/ beside <libdir>/orvek/orvek-clipboard-keeper) or in
// the build tree (build/modules/ beside build/bin/).  Empty when there is none.
// Not while a library is being unloaded: it takes the dynamic loader's lock.
std::string keeper_path();
// Starts the keeper at `keeper`, hands it the Windows-1252 text and waits
// until it owns the clipboard.  False when it cannot be started or never took
// the clipboard; nothing is printed.
bool hand_to_keeper(const std::string& keeper, std::string_view cp1252);
// The keeper's side: owns the clipboard with the Windows-1252 text, calls
// `owned` once it does, and returns when another program takes the clipboard
// or the X server goes away.  False when the clipboard could not be taken.
bool keep_x11_clipboard(std::string_view cp1252, const std::function<void()>& owned);

// Number for a format of another program, named by its X11 target name;
// the same name gets the same number for the life of the process.
UINT registered_format(const std::string& name);

}  // namespace orvek::platform::detail
