// Resolves the JSON pointers of a value that name files: every object {"$ref": "file#/ptr"}
// is replaced by what the pointer designates in that file. Files are read only inside the
// resolver's folder: a reference that leaves it (an absolute path, "..", a link out of it),
// names no file or no value fails with an error, and the value is left as it was.
// References to the value itself ("#/...") are left for whoever reads it (a schema validator).
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace vkit {

// The tokens of a JSON pointer, unescaped ("/a/b~1c" gives "a" and "b/c"; "" none); false
// for a text that is not a pointer.
bool SplitJSONPointer(const std::string& pointer, std::vector<std::string>& outTokens);
// The member or element of the node a token names, or null.
const VJSONValue* JSONPointerChild(const VJSONValue& node, const std::string& token);

class VJSONPointerResolver {
 public:
  // Error codes (component "JSON").
  static constexpr sLONG kErrOutsideFolder = 1;
  static constexpr sLONG kErrUnreadable = 2;
  static constexpr sLONG kErrNoSuchPointer = 3;
  static constexpr sLONG kErrTooDeep = 4;
  // Largest file read.
  static constexpr size_t kMaxFileSize = 64 * 1024 * 1024;

  // folder: a native folder path; an empty one resolves nothing (every file reference fails).
  explicit VJSONPointerResolver(const std::string& folder) : fFolder(folder) {}

  // Resolves in place; recursive: the references inside the files read are resolved too.
  // VE_OK, or the error (pushed), the value then unchanged.
  VError ResolvePointers(VJSONValue& ioValue, bool recursive);

 private:
  VError _Resolve(const VJSONValue& value, VJSONValue& out, bool recursive, int depth);
  VError _Load(const std::string& reference, VJSONValue& out, bool recursive, int depth);

  std::string fFolder;
  std::vector<std::string> fLoading;  // files being read, to refuse cycles
};

}  // namespace vkit
