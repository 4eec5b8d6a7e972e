#include "tools/methodrun/MethodFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "language/code/tokens/VQ7Tokens.h"

namespace q7::methodrun {

bool CheckMethodLines(const vkit::VString& text, std::string& outError) {
  // Lines end as text files end them: "\r\n", "\n" or "\r"; a final break opens no line.
  const std::u16string_view units = text.View();
  size_t lines = 0;
  size_t start = 0;
  for (size_t i = 0; i <= units.size(); ++i) {
    const bool end = i == units.size();
    if (!end && units[i] != u'\n' && units[i] != u'\r') continue;
    if (end && start == units.size()) break;
    ++lines;
    if (i - start > kMaxMethodLineLength) {
      outError = "line " + std::to_string(lines) + ": too long (" + std::to_string(i - start) +
                 " characters, a line of code holds at most " + std::to_string(kMaxMethodLineLength) + ")";
      return false;
    }
    if (!end && units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (lines > size_t(VQ7Tokens::kMaxLines)) {
    outError = "too many lines (" + std::to_string(lines) + ", a method holds at most " +
               std::to_string(VQ7Tokens::kMaxLines) + ")";
    return false;
  }
  return true;
}

bool ReadMethodFile(const std::string& path, MethodFile& out, std::string& outError) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    outError = path + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    outError = path + ": not a regular file";
    return false;
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    outError = path + ": cannot read its size (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxMethodFileSize) {
    outError = path + ": too large for a method (" + std::to_string(size) + " bytes, at most " +
               std::to_string(kMaxMethodFileSize) + ")";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    outError = path + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  std::string bytes;
  bytes.reserve(size_t(size));
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad() || bytes.size() > kMaxMethodFileSize) {
    outError = path + ": cannot read";
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    outError = path + ": not a method text (it holds a NUL byte)";
    return false;
  }
  bool valid = true;
  out.fText.FromUTF8(bytes, &valid);
  if (!valid) {
    outError = path + ": not valid UTF-8";
    return false;
  }
  if (!CheckMethodLines(out.fText, outError)) {
    outError = path + ": " + outError;
    return false;
  }
  const std::string stem = fs::path(path).stem().string();
  if (stem.empty()) {
    outError = path + ": a method file needs a base name";
    return false;
  }
  bool validName = true;
  out.fName.FromUTF8(stem, &validName);
  if (!validName) {
    outError = path + ": the file name is not valid UTF-8";
    return false;
  }
  out.fPath = path;
  return true;
}

}  // namespace q7::methodrun
