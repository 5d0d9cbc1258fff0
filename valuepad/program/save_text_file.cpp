/*
 * Writes the one-line result file. Each step that can fail (open, write, flush, close) ends in an
 * InOutError, whose message InOutErrorText makes from that step's errno.
 */
#include "program/save_text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace valuepad {

namespace {

[[noreturn]] void RaiseInOutError(int Code) { throw InOutError(InOutErrorText(Code)); }

}  // namespace

std::string InOutErrorText(int Code) {
  switch (Code) {
    case EACCES:
    case EPERM:
      return "Access denied";
    case ENOENT:
      return "File not found";
    default:
      return std::strerror(Code);
  }
}

void SaveTextFile(const std::string& FileName, std::string_view Line) {
  std::FILE* File = std::fopen(FileName.c_str(), "wb");
  if (!File) RaiseInOutError(errno);

  static constexpr char LineBreak[] = "\r\n";
  // The chain stops at the first failing step.
  const bool Written = std::fwrite(Line.data(), 1, Line.size(), File) == Line.size() &&
                       std::fwrite(LineBreak, 1, 2, File) == 2 && std::fflush(File) == 0;
  // errno is taken before fclose runs, which could change it.
  const int WriteCode = errno;
  if (!Written) {
    std::fclose(File);
    RaiseInOutError(WriteCode);
  }
  if (std::fclose(File) != 0) RaiseInOutError(errno);
}

}  // namespace valuepad
