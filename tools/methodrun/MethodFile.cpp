#include "tools/methodrun/MethodFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace q7::methodrun {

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
