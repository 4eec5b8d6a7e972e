// Converts between UTF-16 texts and the bytes of one character set.
// A converter keeps no state between calls, so one object may serve several threads.
// Bytes that are not valid in the set become U+FFFD; characters the set cannot represent
// become its substitution character ("?" for the byte sets, U+FFFD for the Unicode ones).
// Either case returns VE_STRING_CONVERSION with the rest of the text converted.
#pragma once

#include <string>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/CharSet.h"

namespace vkit {

class VString;

class VTextConverter : public VRefCountedObject {
 public:
  explicit VTextConverter(CharSet charSet) : fCharSet(charSet) {}
  CharSet GetCharSet() const { return fCharSet; }

  // Replaces out by the decoded bytes.
  virtual VError ToUnicode(const void* bytes, VSize size, VString& out) const = 0;
  // Replaces out by the encoded units.
  virtual VError FromUnicode(const UniChar* text, VIndex length, std::string& out) const = 0;

  VError FromUnicode(const VString& text, std::string& out) const;

 private:
  CharSet fCharSet;
};

}  // namespace vkit
