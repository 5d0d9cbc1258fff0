/*
 * Checks the block allocator behind the clipboard layer: lock counting, zero fill, refusal of
 * freed or foreign handles, a size limit read from ORVEK_CLIPBOARD_ALLOC_LIMIT, and where
 * detail::block_text stops reading.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "platform/clipboard/clipboard.h"

namespace {

using namespace orvek::platform;

TEST(GlobalMemory, LocksCountAndFreeEndsTheBlock) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
  ASSERT_NE(h, nullptr);
  auto* first = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::memcmp(first, "\0\0\0\0\0\0", 6), 0) << "a new block is zero-filled";
  std::memcpy(first, "hola!", 6);
  // The block is now locked twice. The first unlock returns TRUE because one lock remains, the
  // second FALSE because none does.
  EXPECT_EQ(GlobalLock(h), first) << "the address stays while locked";
  EXPECT_EQ(GlobalUnlock(h), TRUE) << "one lock left";
  EXPECT_EQ(GlobalUnlock(h), FALSE) << "no lock left";
  EXPECT_EQ(GlobalUnlock(h), FALSE) << "unlocking an unlocked block";
  EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "hola!");
  GlobalUnlock(h);
  // GlobalFree gives nullptr on success. When it refuses a handle, it returns that handle.
  EXPECT_EQ(GlobalFree(h), nullptr);
  // A freed or foreign handle is refused, not dereferenced.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);
  int not_a_block = 0;
  EXPECT_EQ(GlobalLock(&not_a_block), nullptr);
  EXPECT_EQ(GlobalFree(&not_a_block), &not_a_block);
}

TEST(GlobalMemory, ZeroSizedBlockIsUsable) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, ExhaustedMemoryGivesNull) {
  // With a limit of 16, a 16-byte block fits and a 17-byte one does not. The variable is removed
  // right after allocating, so later allocations in the same process are not limited.
  ASSERT_EQ(setenv("ORVEK_CLIPBOARD_ALLOC_LIMIT", "16", 1), 0);
  HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 16);
  HGLOBAL large = GlobalAlloc(GMEM_MOVEABLE, 17);
  unsetenv("ORVEK_CLIPBOARD_ALLOC_LIMIT");
  EXPECT_NE(small, nullptr);
  EXPECT_EQ(large, nullptr);
  GlobalFree(small);
}

TEST(GlobalMemory, TextOfABlockEndsAtItsFirstNulOrItsEnd) {
  HGLOBAL h = detail::block_from_text("abc");
  std::string text;
  ASSERT_TRUE(detail::block_text(h, text));
  EXPECT_EQ(text, "abc");
  // block_from_text("abc") gave a 4-byte block. Once its NUL is replaced, the text runs to the
  // block's end: "abcd".
  std::memcpy(GlobalLock(h), "abcd", 4);  // overwrite the NUL: no terminator left
  GlobalUnlock(h);
  ASSERT_TRUE(detail::block_text(h, text));
  EXPECT_EQ(text, "abcd");
  GlobalFree(h);
  // After the free, block_text refuses the handle instead of reading it.
  EXPECT_FALSE(detail::block_text(h, text));
}

}  // namespace
