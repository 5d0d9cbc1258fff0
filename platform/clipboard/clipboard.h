// Clipboard and global-memory operations with the names and behaviour of the
// desktop API the clipboard module was written against.  CF_TEXT holds
// Windows-1252 bytes ending at the first NUL.
//
// Backends: X11 when a display is reachable, otherwise an in-memory
// clipboard (one per process).  ORVEK_CLIPBOARD=x11|memory forces one.
//
// The clipboard is open for one thread at a time: OpenClipboard fails while
// another thread of the process holds it open, and every other clipboard
// operation fails unless the calling thread holds it open.
#pragma once

#include <cstddef>

namespace orvek::platform {

using BOOL = int;
using UINT = unsigned int;
using SIZE_T = std::size_t;
using LPVOID = void*;
using HANDLE = void*;
using HGLOBAL = HANDLE;
using HWND = struct OrvekWindow*;  // never dereferenced; only null is used

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr UINT CF_TEXT = 1;
constexpr UINT GMEM_MOVEABLE = 0x0002;

// Opens the clipboard for the calling thread.  FALSE while another thread
// holds it open, or when the chosen backend cannot work (forced X11 without a
// display).  Opening again from the same thread succeeds; one close ends it.
BOOL OpenClipboard(HWND owner);
// Ends the calling thread's open.  FALSE when it does not hold it open.
BOOL CloseClipboard();
// Drops the clipboard's content; on X11 this process becomes the owner.
BOOL EmptyClipboard();
// Formats in order, starting from 0; 0 after the last one.  CF_TEXT is listed
// whenever a text can be read; other formats of another program get numbers
// of 0xC000 and above.
UINT EnumClipboardFormats(UINT format);
// The CF_TEXT block, owned by the clipboard and valid until the clipboard is
// closed or emptied; null when there is no text (or it could not be stored).
HANDLE GetClipboardData(UINT format);
// Hands a block made by GlobalAlloc to the clipboard as CF_TEXT.  On success
// the clipboard owns the block (GlobalFree refuses it) and the block's handle
// is returned; on failure null is returned and the caller still owns it.
HANDLE SetClipboardData(UINT format, HANDLE block);

// A movable block of `bytes` bytes, zero-filled, or null when memory is short.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address (adds a lock), or null for an unknown handle.
LPVOID GlobalLock(HGLOBAL block);
// Removes a lock; TRUE while locks remain, FALSE when none is left.
BOOL GlobalUnlock(HGLOBAL block);
// Null on success; the handle itself for an unknown block or one that the
// clipboard owns.
HGLOBAL GlobalFree(HGLOBAL block);

}  // namespace orvek::platform
