// A dictionary key built once from a static UTF-8 name: the name, its length and its
// hash. It converts to the text that value bags take as names.
#pragma once

#include <cstring>

#include "platform/bedrock/text/VString.h"

namespace vkit {

class StPackedDictionaryKey {
 public:
  explicit StPackedDictionaryKey(const char* utf8Name)
      : fUTF8(utf8Name ? utf8Name : ""), fLength(std::strlen(fUTF8)), fName(fUTF8), fHash(fName.Hash()) {}

  const char* GetUTF8Name() const { return fUTF8; }
  size_t GetLength() const { return fLength; }
  size_t GetHash() const { return fHash; }
  const VString& GetName() const { return fName; }
  operator const VString&() const { return fName; }

 private:
  const char* fUTF8;
  size_t fLength;
  VString fName;
  size_t fHash;
};

}  // namespace vkit
