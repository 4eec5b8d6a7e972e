// The registry of text converters and character-set names: one converter per character
// set, made on first use and kept for the process; names, IANA MIBenum numbers and
// byte-order marks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/CharSet.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/text/VTextConverter.h"

namespace vkit {

class VStream;

class VTextConverters {
 public:
  // The converter of a set, retained for the caller; nullptr for an unknown set.
  // The same object converts both ways.
  static VTextConverter* RetainToUnicodeConverter(CharSet charSet);
  static VTextConverter* RetainFromUnicodeConverter(CharSet charSet) { return RetainToUnicodeConverter(charSet); }

  // One-shot conversions. VE_UNKNOWN_CHARSET for an unknown set (out emptied);
  // VE_STRING_CONVERSION when something was replaced (out holds the rest converted).
  static VError ConvertToVString(const void* bytes, VSize size, CharSet charSet, VString& out);
  static VError ConvertFromVString(const VString& text, CharSet charSet, std::string& out);

  // --- names and numbers
  // By name, case-insensitive, IANA and ICU aliases included ("latin1", "sjis", "utf8").
  static CharSet GetCharSetFromName(const VString& name);
  // The set's name; false and an empty text for an unknown set.
  static bool GetNameFromCharSet(CharSet charSet, VString& outName);
  static CharSet GetCharSetFromMIBEnum(sLONG mibEnum);  // VTC_UNKNOWN when none
  static sLONG GetMIBEnumFromCharSet(CharSet charSet);  // 0 when none
  // Every set (name, code), in the table's order.
  static void EnumCharsets(std::vector<std::pair<VString, CharSet>>& outList);
  // The names of the sets offered for web pages (and their codes when asked).
  static void EnumWebCharsets(std::vector<VString>& outNames, std::vector<CharSet>* outCodes = nullptr);
  // True for the Unicode encodings (UTF-16, UTF-32, UTF-7, UTF-8).
  static bool IsUnicodeCharSet(CharSet charSet);

  // --- byte-order marks
  // The set a BOM at the start of the bytes names and the BOM's size; false (and
  // VTC_UNKNOWN, 0) when the bytes begin with none. UTF-32 LE is told from UTF-16 LE
  // by its two zero bytes.
  static bool ParseBOM(const void* bytes, VSize size, VSize& outBOMSize, CharSet& outCharSet);
  // The BOM of a Unicode set (empty for the others).
  static std::string GetBOM(CharSet charSet);
  static VError WriteBOM(VStream& stream, CharSet charSet);
};

}  // namespace vkit
