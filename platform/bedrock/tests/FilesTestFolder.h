// A fresh temporary folder for a file test, removed with its contents at the end.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/bedrock/files/VFolder.h"

namespace vkit {

class FilesTestFolder {
 public:
  FilesTestFolder() {
    std::string pattern = "/tmp/q7files-XXXXXX";
    if (mkdtemp(pattern.data())) fRoot = VFilePath(VString(pattern + "/"));
  }
  ~FilesTestFolder() {
    if (fRoot.IsValid()) VFolder(fRoot).Delete(true);
  }
  const VFilePath& Root() const { return fRoot; }
  VFilePath File(const char* relative) const { return VFilePath(fRoot, VString(relative), FPS_POSIX); }

 private:
  VFilePath fRoot;
};

}  // namespace vkit
