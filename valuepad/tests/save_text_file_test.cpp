/*
 * Tests SaveTextFile, which writes one line ended by CR LF and throws InOutError with a short text
 * on failure, and InOutErrorText, which maps errno values to those texts. Each fixture test gets
 * its own temporary folder, removed afterwards.
 */
#include "program/save_text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

class SaveTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable array, not
    // a string literal.
    char Template[] = "/tmp/save-text-file-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    Folder = Template;
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Read(const fs::path& File) {
    // Binary mode keeps the CR LF bytes exactly as written.
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
  }

  fs::path Folder;
};

TEST_F(SaveTextFileTest, WritesOneLineEndedByCrLfAndReplacesOldContents) {
  const fs::path File = Folder / "result.do";
  // A longer old line shows that the file is truncated, not partly overwritten.
  std::ofstream(File) << "a much longer older line that must go\r\n";
  valuepad::SaveTextFile(File.string(), "42");
  EXPECT_EQ(Read(File), "42\r\n");
  valuepad::SaveTextFile(File.string(), "");
  EXPECT_EQ(Read(File), "\r\n");
}

TEST(InOutErrorText, NamesTheFailure) {
  const std::pair<int, const char*> Cases[] = {
      {EACCES, "Access denied"},         {EPERM, "Access denied"},
      {ENOENT, "File not found"},        {ENOSPC, "No space left on device"},
      {EISDIR, "Is a directory"},
  };
  for (const auto& [Code, Text] : Cases) EXPECT_EQ(valuepad::InOutErrorText(Code), Text) << Code;
}

TEST_F(SaveTextFileTest, FailureCarriesItsShortText) {
  try {
    valuepad::SaveTextFile((Folder / "missing" / "result.do").string(), "1");
    FAIL() << "no error for a missing folder";
  } catch (const valuepad::InOutError& Failure) {
    EXPECT_STREQ(Failure.what(), "File not found");
  }
  try {
    valuepad::SaveTextFile(Folder.string(), "1");
    FAIL() << "no error for a folder in place of the file";
  } catch (const valuepad::InOutError& Failure) {
    EXPECT_STREQ(Failure.what(), "Is a directory");
  }
}

TEST_F(SaveTextFileTest, FullDiskIsAnError) {
  // Writes to /dev/full fail with ENOSPC, so this checks that a failed write surfaces as
  // InOutError; systems without it skip.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_THROW(valuepad::SaveTextFile("/dev/full", "12"), valuepad::InOutError);
}

}  // namespace
