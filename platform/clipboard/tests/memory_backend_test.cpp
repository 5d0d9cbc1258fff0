// The clipboard operations on the in-memory backend (ORVEK_CLIPBOARD=memory).
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

#include "platform/clipboard/clipboard.h"
#include "support.h"

namespace {

using namespace orvek::platform;
using namespace clipboard_test;

// Builds a NUL-terminated block the way a caller hands one over. The block stays the caller's
// until SetClipboardData accepts it.
HGLOBAL block_of(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(h)), text);
  GlobalUnlock(h);
  return h;
}

class MemoryClipboard : public testing::Test {
 protected:
  // Each test starts from an empty clipboard. The ASSERTs stop the test if an earlier test left
  // the clipboard held.
  void SetUp() override {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_TRUE(CloseClipboard());
  }
};

TEST_F(MemoryClipboard, EmptyClipboardHasNoFormat) {
  EXPECT_TRUE(formats().empty());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
}

TEST_F(MemoryClipboard, TextStaysAfterCloseAndIsReadAsWritten) {
  ASSERT_TRUE(write_text("Canci\xf3n \x81\xff"));
  EXPECT_EQ(formats(), std::vector<UINT>{CF_TEXT});
  EXPECT_EQ(read_text(), "Canci\xf3n \x81\xff");
  EXPECT_EQ(read_text(), "Canci\xf3n \x81\xff") << "reading leaves the text in place";
  ASSERT_TRUE(write_text(""));
  EXPECT_EQ(read_text(), "") << "an empty text is still a text";
}

TEST_F(MemoryClipboard, ClipboardOwnsTheBlockItTook) {
  HGLOBAL h = block_of("abc");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // On success SetClipboardData returns the very handle it was given, and from then on that block
  // is the clipboard's.
  ASSERT_EQ(SetClipboardData(CF_TEXT, h), h);
  EXPECT_EQ(GlobalFree(h), h) << "the clipboard's block cannot be freed by its old owner";
  EXPECT_EQ(GetClipboardData(CF_TEXT), h);
  EmptyClipboard();
  EXPECT_EQ(GlobalLock(h), nullptr) << "emptying frees the clipboard's block";
  CloseClipboard();
}

TEST_F(MemoryClipboard, NothingWorksWithoutOpening) {
  ASSERT_TRUE(write_text("kept"));
  HGLOBAL h = block_of("other");
  // Without an open clipboard the block is refused. It stays the caller's, which is why the
  // following GlobalFree succeeds with nullptr.
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
  EXPECT_EQ(GlobalFree(h), nullptr) << "a refused block stays the caller's";
  EXPECT_FALSE(EmptyClipboard());
  // Enumeration also needs the clipboard open, so it yields 0 at once even though "kept" is
  // stored.
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(read_text(), "kept");
}

TEST_F(MemoryClipboard, OnlyTextCanBeSetOrGot) {
  HGLOBAL h = block_of("x");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Any format other than CF_TEXT (here 13) is refused, and so is a null block. h is never taken,
  // so the caller can still free it.
  EXPECT_EQ(SetClipboardData(13, h), nullptr);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  EXPECT_EQ(GetClipboardData(13), nullptr);
  CloseClipboard();
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(MemoryClipboard, OpenFailsWhileAnotherThreadHoldsIt) {
  ASSERT_TRUE(write_text("before"));
  bool held = false;
  // While the other thread has the clipboard open, every open from this thread fails, so read_text
  // returns nullopt rather than the stored text.
  with_clipboard_held_by_other_thread([&] {
    held = true;
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_FALSE(write_text("during"));
    EXPECT_EQ(read_text(), std::nullopt);
    EXPECT_FALSE(CloseClipboard()) << "closing does not end another thread's open";
  });
  ASSERT_TRUE(held) << "the other thread could not open the clipboard";
  EXPECT_EQ(read_text(), "before");
}

// A second open from the same thread succeeds but is not counted: one close ends it, and the next
// close fails. The thread that follows proves the clipboard was really released.
TEST_F(MemoryClipboard, SameThreadMayOpenAgainAndOneCloseEndsIt) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  std::thread other([] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
  });
  other.join();
}

}  // namespace
