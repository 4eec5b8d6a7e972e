// A set of record numbers of one table, kept as a bitmap in memory.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/errors/VError.h"

namespace vkit {

class CDBQ7Selection;
class VStream;

class CDBQ7Set : public VRefCountedObject {
 public:
  explicit CDBQ7Set(sLONG table) : fTable(table) {}

  sLONG GetTableNum() const { return fTable; }
  sLONG CountRecordsInSet() const;
  bool IsOn(sLONG n) const {
    return n >= 0 && size_t(n >> 6) < fBits.size() && (fBits[size_t(n >> 6)] >> (n & 63)) & 1;
  }
  VError Set(sLONG n);
  void Clear(sLONG n);
  void ClearAll() { fBits.clear(); }
  // The first record number at or after n in the set, -1 when none.
  sLONG FindNextOne(sLONG n) const;
  // In-place operations with another set of the same table.
  VError And(const CDBQ7Set& other);
  VError Or(const CDBQ7Set& other);
  VError Minus(const CDBQ7Set& other);
  // Tidy-up after the operations: drops the unused tail.
  void Compact();
  // Inverts the bits 0 .. maxBits-1.
  void Invert(sLONG maxBits);
  CDBQ7Set* Clone() const;
  // The records in record-number order.
  CDBQ7Selection* ToSelection() const;
  // One past the highest record number the set can hold.
  sLONG GetMaxBit() const { return sLONG(fBits.size() * 64); }

  // Stream form: 'Q7ST', table, word count, words (the reader refuses sizes the stream cannot hold).
  VError WriteToStream(VStream* stream) const;
  static CDBQ7Set* ReadFromStream(VStream* stream, VError* outErr);
  // Reads the stream form into this set, which keeps its own table (a set saved for one
  // table may be loaded into another); nothing changes on error.
  VError ReadContentFromStream(VStream* stream);
  // The bit-array form: bitCount bits, record k at bit k % 8 of byte k / 8. Replaces the
  // content; the caller guarantees (bitCount + 7) / 8 bytes.
  VError LoadBits(const uint8_t* bytes, sLONG bitCount);

 private:
  sLONG fTable;
  std::vector<uint64_t> fBits;
};

}  // namespace vkit
