// ORVEK_CLIPBOARD_TEST_HOLDER=1: a thread of the process holds the clipboard
// open for the process's whole life.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clipboard/clipboard.h"

namespace {

using namespace orvek::platform;

TEST(HolderSeam, ClipboardIsBusyFromTheFirstUse) {
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "no retry succeeds";
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
}

}  // namespace
