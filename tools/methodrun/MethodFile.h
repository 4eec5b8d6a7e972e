// Method files: a project method's text in UTF-8, named by the file's base name.
#pragma once

#include <string>

#include "platform/bedrock/text/VString.h"

namespace q7::methodrun {

// Method files larger than this are refused rather than read.
constexpr size_t kMaxMethodFileSize = 8 * 1024 * 1024;
// A line of code is one token formula, whose tokens fit in 32767 bytes: a longer line can
// never be read, and is refused before the parser spends memory on it.
constexpr size_t kMaxMethodLineLength = 32767;

struct MethodFile {
  std::string fPath;
  vkit::VString fName;  // the base name without its extension
  vkit::VString fText;
};

// Reads and checks a method file: it must exist, be a readable regular file of at most
// kMaxMethodFileSize bytes, be valid UTF-8 without NUL characters, have lines of at most
// kMaxMethodLineLength characters and no more lines than stored code holds, and have a
// base name. False with a message naming the file.
bool ReadMethodFile(const std::string& path, MethodFile& out, std::string& outError);

// The line checks of a method text, before it is parsed; false with a message naming the
// first line too long, or the count of lines when there are too many.
bool CheckMethodLines(const vkit::VString& text, std::string& outError);

}  // namespace q7::methodrun
