// Fixed-layout catalogue records: integers at byte offsets in this machine's order, and
// names as length-prefixed Mac Roman strings of at most 31 characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7::catalogue {

inline int32_t GetLong(const uint8_t* p, size_t at) {
  int32_t v;
  memcpy(&v, p + at, 4);
  return v;
}
inline void SetLong(uint8_t* p, size_t at, int32_t v) { memcpy(p + at, &v, 4); }
inline int16_t GetWord(const uint8_t* p, size_t at) {
  int16_t v;
  memcpy(&v, p + at, 2);
  return v;
}
inline void SetWord(uint8_t* p, size_t at, int16_t v) { memcpy(p + at, &v, 2); }

// The name of a record (its 32-byte name field).
vkit::VString GetName(const uint8_t* record);
// Writes the name, cut to 31 characters, and zeroes the rest of the field.
void SetName(uint8_t* record, const vkit::VString& name);
// Whether a name puts its method or form in the trash.
inline bool IsTrashedName(const uint8_t* record) { return record[0] > 0 && record[1] == '('; }

// Names of methods and forms compared with the current international settings: order
// (diacritics significant, for sorting) and equality (diacritics ignored, for lookups).
bool NameLess(const vkit::VString& a, const vkit::VString& b);
int CompareForLookup(const vkit::VString& a, const vkit::VString& b);
bool SameName(const vkit::VString& a, const vkit::VString& b);
// An identity of the current collation: a change means sorted indexes must be rebuilt.
const void* CollationIdentity();

// A legacy access number made a group ID: values of magnitude at most 15000 move 15000
// away from zero; 0 stays 0 (no group); larger values stay.
inline int32_t AccessNumberToGroup(int32_t n) {
  if (n == 0 || n > 15000 || n < -15000) return n;
  return n > 0 ? n + 15000 : n - 15000;
}

}  // namespace q7::catalogue
