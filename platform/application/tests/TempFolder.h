// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> sCount{0};
    fPath = std::filesystem::temp_directory_path() /
            ("q7_app_" + std::to_string(::getpid()) + "_" + std::to_string(sCount++));
    std::filesystem::remove_all(fPath);
    std::filesystem::create_directories(fPath);
  }
  ~TempFolder() { std::filesystem::remove_all(fPath); }
  const std::filesystem::path& Path() const { return fPath; }
  std::string Sub(const std::string& relative) const { return (fPath / relative).string(); }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories((fPath / relative).parent_path());
    std::ofstream(fPath / relative, std::ios::binary) << content;
  }
  vkit::VFile File(const std::string& relative) const { return vkit::VFile(vkit::VString(Sub(relative).c_str()), vkit::FPS_POSIX); }
  vkit::VFolder Folder(const std::string& relative = "") const {
    return vkit::VFolder(vkit::VString(Sub(relative).c_str()), vkit::FPS_POSIX);
  }

 private:
  std::filesystem::path fPath;
};
