// Method files: a project method's text in UTF-8, named by the file's base name.
#pragma once

#include <string>

#include "platform/bedrock/text/VString.h"

namespace q7::methodrun {

// Method files larger than this are refused rather than read.
constexpr size_t kMaxMethodFileSize = 8 * 1024 * 1024;

struct MethodFile {
  std::string fPath;
  vkit::VString fName;  // the base name without its extension
  vkit::VString fText;
};

// Reads and checks a method file: it must exist, be a readable regular file of at most
// kMaxMethodFileSize bytes, be valid UTF-8 without NUL characters, and have a base name.
// False with a message naming the file.
bool ReadMethodFile(const std::string& path, MethodFile& out, std::string& outError);

}  // namespace q7::methodrun
