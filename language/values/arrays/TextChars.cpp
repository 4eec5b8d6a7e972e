#include "language/values/arrays/TextChars.h"

#include <algorithm>
#include <string>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

bool _IsTextKind(uint8_t kind) {
  return kind == kCV_String || kind == kCV_Text || kind == kCV_StrFix || kind == kCV_Unicode;
}

// The bytes of a legacy kind in place (count 0 for an empty text).
uint8_t* _LegacyBytes(champvar& cv, sLONG& count) {
  switch (cv.fKind) {
    case kCV_String: count = cv.PString()[0]; return cv.PString() + 1;
    case kCV_StrFix: count = cv.FixPString()[0]; return cv.FixPString() + 1;
    default: {
      ccrecord r = cv.GetText();
      count = r.GetByteCount();
      return r.fBlock ? reinterpret_cast<uint8_t*>(*r.fBlock) : nullptr;
    }
  }
}

// A Unicode text as the bytes of a legacy text (at most 32000).
bool _UnicodeToBytes(const champvar& cv, std::string& out) {
  char** block = nullptr;
  if (VStringToQ7TextHandle(cv.GetInline(), &block) != 0) return false;
  out.assign(block ? *block : "", size_t(GetHandleSize(block)));
  effhandle(block);
  return true;
}

void _OneByteString(champvar& out, uint8_t byte) {
  BuildEmptyCV(kCV_String, 0, out);
  if (byte) {
    out.PString()[0] = 1;
    out.PString()[1] = byte;
  }
}

// Stores text into the cell in its own kind (the cell is a text kind).
int _StoreString(champvar& cv, const VString& text) {
  switch (cv.fKind) {
    case kCV_Unicode: {
      VInlineString s = cv.GetInline();
      if (!s.FromString(text)) return kDS_MemoryFull;
      cv.SetInline(s);
      return kDS_OK;
    }
    case kCV_String:
      VStringToMacPString(text, cv.PString(), 256);
      return kDS_OK;
    case kCV_StrFix:
      VStringToMacPString(text, cv.FixPString(), std::clamp<sLONG>(cv.GetFixLength(), 0, 255) + 1);
      return kDS_OK;
    default: {
      char** block = nullptr;
      if (VStringToQ7TextHandle(text, &block) != 0) return kDS_MemoryFull;
      ccrecord r = cv.GetText();
      effhandle(r.fBlock);
      ccrecord_FromHandle(block, r);
      cv.SetText(r);
      return kDS_OK;
    }
  }
}

}  // namespace

int GetCVCharLength(const champvar& text, sLONG& outLength, bool unicode) {
  outLength = 0;
  if (!_IsTextKind(text.fKind)) return kDS_WrongKind;
  if (unicode) {
    VString s;
    if (!CVToString(text, s)) return kDS_MemoryFull;
    outLength = s.GetLength();
  } else if (text.fKind == kCV_Unicode) {
    std::string bytes;
    if (!_UnicodeToBytes(text, bytes)) return kDS_MemoryFull;
    outLength = sLONG(bytes.size());
  } else {
    _LegacyBytes(const_cast<champvar&>(text), outLength);
  }
  return kDS_OK;
}

int GetCVIndexedChar(const champvar& text, sLONG index, champvar& out, bool unicode) {
  if (unicode) {
    BuildEmptyCV(kCV_Undefined, 0, out);
    if (!_IsTextKind(text.fKind)) return kDS_WrongKind;
    VString s;
    if (!CVToString(text, s)) return kDS_MemoryFull;
    if (index < 1 || index > s.GetLength()) return kDS_OutOfRange;
    UniChar c = s.GetUniChar(index);
    VString one;
    one.AppendUniChar(c);
    VStringToCV(one, out);
    return kDS_OK;
  }
  _OneByteString(out, 0);
  if (!_IsTextKind(text.fKind)) return kDS_WrongKind;
  std::string converted;
  const uint8_t* bytes;
  sLONG count;
  if (text.fKind == kCV_Unicode) {
    if (!_UnicodeToBytes(text, converted)) return kDS_MemoryFull;
    bytes = reinterpret_cast<const uint8_t*>(converted.data());
    count = sLONG(converted.size());
  } else {
    bytes = _LegacyBytes(const_cast<champvar&>(text), count);
  }
  if (index < 1 || index > count) return kDS_OutOfRange;
  uint8_t byte = bytes[index - 1];
  // A zero byte of a legacy text is no character.
  if (byte == 0 && text.fKind != kCV_Unicode) return kDS_OutOfRange;
  _OneByteString(out, byte);
  return kDS_OK;
}

int SetCVIndexedChar(champvar& text, sLONG index, const champvar& value, bool unicode) {
  if (!_IsTextKind(text.fKind)) return kDS_WrongKind;
  if (unicode) {
    VString v;
    CVToString(value, v);
    if (v.IsEmpty()) return kDS_NoChar;
    VString s;
    if (!CVToString(text, s)) return kDS_MemoryFull;
    if (index < 1 || index > s.GetLength()) return kDS_OutOfRange;
    s.SetUniChar(index, v.GetUniChar(1));
    return _StoreString(text, s);
  }
  uint8_t p[16];
  CVToMacPString(value, p, sizeof p, true);
  if (p[0] == 0) return kDS_NoChar;
  if (text.fKind == kCV_Unicode) {
    std::string bytes;
    if (!_UnicodeToBytes(text, bytes)) return kDS_MemoryFull;
    if (index < 1 || index > sLONG(bytes.size())) return kDS_OutOfRange;
    bytes[size_t(index - 1)] = char(p[1]);
    VString s;
    if (!MacStringToVString(bytes.data(), sLONG(bytes.size()), s)) return kDS_MemoryFull;
    return _StoreString(text, s);
  }
  sLONG count;
  uint8_t* bytes = _LegacyBytes(text, count);
  if (index < 1 || index > count) return kDS_OutOfRange;
  bytes[index - 1] = p[1];
  return kDS_OK;
}

}  // namespace q7
