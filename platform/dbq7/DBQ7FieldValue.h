// The value of one field of a record, kept in the form it is stored in: null, a 64-bit
// integer, a real, a text (UTF-16) or bytes. The field's kind says how it is read.
#pragma once

#include <cstring>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

class DBQ7FieldValue {
 public:
  enum class Storage : uint8_t { kNull, kInteger, kReal, kText, kBytes };

  Storage GetStorage() const { return fStorage; }
  bool IsNull() const { return fStorage == Storage::kNull; }
  void SetNull() { fStorage = Storage::kNull; fText.Clear(); fBytes.clear(); }

  sLONG8 GetInteger() const { return fStorage == Storage::kInteger ? fInt : (fStorage == Storage::kReal ? sLONG8(fReal) : 0); }
  Real GetReal() const { return fStorage == Storage::kReal ? fReal : (fStorage == Storage::kInteger ? Real(fInt) : 0); }
  const VString& GetText() const { return fText; }
  const std::vector<uint8_t>& GetBytes() const { return fBytes; }

  void SetInteger(sLONG8 v) { fStorage = Storage::kInteger; fInt = v; }
  void SetReal(Real v) { fStorage = Storage::kReal; fReal = v; }
  void SetText(const VString& s) { fStorage = Storage::kText; fText = s; }
  void SetText(const UniChar* p, VIndex n) { fStorage = Storage::kText; fText.StdForModify().assign(p, size_t(n)); }
  void SetBytes(const void* p, VSize n) {
    fStorage = Storage::kBytes;
    fBytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  }
  std::vector<uint8_t>& BytesForModify() { fStorage = Storage::kBytes; return fBytes; }

  bool operator==(const DBQ7FieldValue& o) const;

 private:
  Storage fStorage = Storage::kNull;
  union { sLONG8 fInt = 0; Real fReal; };
  VString fText;
  std::vector<uint8_t> fBytes;
};

// Orders two values as the engine sorts them: null first, numbers by value, texts by the
// engine's collation (case and accents ignored), bytes by content.
int DBQ7CompareValues(const DBQ7FieldValue& a, const DBQ7FieldValue& b);

inline bool DBQ7FieldValue::operator==(const DBQ7FieldValue& o) const {
  if (fStorage != o.fStorage) return false;
  switch (fStorage) {
    case Storage::kNull: return true;
    case Storage::kInteger: return fInt == o.fInt;
    case Storage::kReal: return fReal == o.fReal;
    case Storage::kText: return fText == o.fText;
    case Storage::kBytes: return fBytes == o.fBytes;
  }
  return false;
}

}  // namespace vkit
