// Builders of cells and of expected byte sequences for the binary-form tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/TableProxies.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/variables/TokenNames.h"

namespace q7::test {

// Bytes as the layout says: integers in little-endian (the machine's order) or, when
// swapped, big-endian; everything else as given.
class Bytes {
 public:
  explicit Bytes(bool swap) : fSwap(swap) {}
  Bytes& u8(unsigned v) { fB.push_back(uint8_t(v)); return *this; }
  Bytes& i16(int v) { return _Int(uint64_t(uint16_t(v)), 2); }
  Bytes& i32(int64_t v) { return _Int(uint64_t(uint32_t(v)), 4); }
  Bytes& i64(int64_t v) { return _Int(uint64_t(v), 8); }
  Bytes& le32(uint32_t v) { for (int i = 0; i < 4; ++i) u8(v >> (8 * i)); return *this; }
  Bytes& raw(const std::string& s) { fB.insert(fB.end(), s.begin(), s.end()); return *this; }
  Bytes& raw(std::initializer_list<uint8_t> l) { fB.insert(fB.end(), l); return *this; }
  Bytes& pstr(const std::string& s) { return u8(unsigned(s.size())).raw(s); }
  Bytes& utf16(const std::u16string& s) {
    for (char16_t c : s) i16(int(c));
    return *this;
  }
  const std::vector<uint8_t>& Get() const { return fB; }
  bool Swapped() const { return fSwap; }

 private:
  Bytes& _Int(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) u8(unsigned(v >> (8 * (fSwap ? n - 1 - i : i))));
    return *this;
  }
  bool fSwap;
  std::vector<uint8_t> fB;
};

struct Name {
  uint8_t fBytes[256];
  explicit Name(const char* text) { VStringToTokenName(vkit::VString(text), fBytes); }
  operator const uint8_t*() const { return fBytes; }
};

inline champvar Cell(uint8_t kind, sWORD length = 0) {
  champvar cv;
  std::memset(&cv, 0, sizeof cv);
  BuildEmptyCV(kind, length, cv);
  return cv;
}

inline champvar TextCell(const std::string& bytes) {
  champvar cv = Cell(kCV_Text);
  ccrecord r;
  ccrecord_FromConcat(bytes.data(), nullptr, sLONG(bytes.size()), 0, r);
  cv.SetText(r);
  return cv;
}

inline champvar UnicodeCell(const char* utf8) {
  champvar cv;
  VStringToCV(vkit::VString(utf8), cv);
  return cv;
}

}  // namespace q7::test
