// A temporary folder per test, and the helpers the resource tests share.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace q7::test {

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/q7res-XXXXXX";
    fPath = mkdtemp(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  std::string operator/(const std::string& name) const { return fPath + "/" + name; }
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
};

// The standard output of a shell command, and its exit status.
inline std::string RunCommand(const std::string& command, int* outStatus = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  if (outStatus) *outStatus = status;
  return out;
}

inline bool HaveTool(const char* tool) {
  int status = 0;
  RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace q7::test
