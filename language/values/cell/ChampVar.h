// The value cell: the one representation of a language value. A kind byte, a flag byte
// that belongs to the cell's users, and a payload laid out by kind. Cells are plain
// records: they are copied and moved byte for byte, scalars never allocate, and what a
// payload refers to (blocks, pictures, shared objects) is owned as the value-cell
// operations (ValueCell.h) say.
//
// Payload offsets (from the first payload byte, i.e. cell offset 2):
//   0 string / 24 fixed string: [declared length int16 (24 only)] length byte, bytes
//   1 real @0; 8 int16 @0; 9 int32 / 11 time @0; 25 int64 @0; 6 Boolean byte @0
//   2 legacy text: length int16 @0, block @2          4 date: day, month, year int16
//   10 picture, 23 legacy pointer block, 38 object, 40 pointer, 42 collection: @0
//   30 BLOB: size int32 @0, block @4                  33 Unicode text: inline string @0
//   arrays: count int32 @0, block @4, current element int16 @12 (the 16-byte array
//   record that plug-ins and two-dimensional arrays see is the cell's first 16 bytes)
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "language/values/dates/Datum.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/text/VInlineString.h"

namespace vkit {
class VPicture;
}

namespace q7 {

using vkit::Real;
using vkit::sBYTE;
using vkit::sLONG;
using vkit::sLONG8;
using vkit::sWORD;
using vkit::uBYTE;

// Value kinds.
enum : uint8_t {
  kCV_String = 0,
  kCV_Real = 1,
  kCV_Text = 2,
  kCV_LegacyPicture = 3,
  kCV_Date = 4,
  kCV_Undefined = 5,
  kCV_Boolean = 6,
  kCV_Short = 8,
  kCV_Long = 9,
  kCV_Picture = 10,
  kCV_Time = 11,
  kCV_Untyped = 12,
  kCV_Array2D = 13,
  kCV_ArrayReal = 14,
  kCV_ArrayShort = 15,
  kCV_ArrayLong = 16,
  kCV_ArrayDate = 17,
  kCV_ArrayText = 18,
  kCV_ArrayPicture = 19,
  kCV_ArrayLegacyPointer = 20,
  kCV_ArrayStrFix = 21,
  kCV_ArrayBoolean = 22,
  kCV_LegacyPointer = 23,
  kCV_StrFix = 24,
  kCV_Long8 = 25,
  kCV_ArrayLong8 = 26,
  kCV_Blob = 30,
  kCV_ArrayBlob = 31,
  kCV_ArrayTime = 32,
  kCV_Unicode = 33,
  kCV_ArrayUnicode = 34,
  kCV_Real35 = 35,
  kCV_Object = 38,
  kCV_ArrayObject = 39,
  kCV_Pointer = 40,
  kCV_ArrayPointer = 41,
  kCV_Collection = 42,
  kCV_Null = 255,
};

// Sizes of the packed element forms.
constexpr int kLegacyPointerRecordSize = 42;  // pointeurrec
constexpr int kCCRecordSize = 10;             // int16 length + block
constexpr int kBlobElemSize = 12;             // int32 size + block
constexpr int kArrayRecordSize = 16;          // a row of a two-dimensional array

// The legacy text record: length (the byte count, or -1: the block's size) and a block
// of Mac-encoded bytes, or none. Its operations are in conversions/CCRecord.h.
struct ccrecord {
  sWORD fLength = 0;
  char** fBlock = nullptr;

  // The number of bytes the record holds: 0 without block, the block's size when the
  // length is negative.
  sLONG GetByteCount() const;
  const char* GetBytes() const { return fBlock ? *fBlock : nullptr; }
  bool Assign(const ccrecord& source);
  bool Assign(const void* bytes, sLONG count);
  bool Concat(const void* a, const void* b, sLONG lengthA, sLONG lengthB);
};

// Unaligned loads and stores of packed fields (one move each on the machines we run on).
template <class T>
inline T LoadPacked(const void* p) {
  static_assert(std::is_trivially_copyable_v<T>);
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void StorePacked(void* p, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(p, &v, sizeof v);
}

inline ccrecord LoadCCRecord(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return ccrecord{LoadPacked<sWORD>(b), LoadPacked<char**>(b + 2)};
}
inline void StoreCCRecord(void* p, const ccrecord& r) {
  auto* b = static_cast<uint8_t*>(p);
  StorePacked(b, r.fLength);
  StorePacked(b + 2, r.fBlock);
}

template <int N>
struct champvar_template {
  uint8_t fKind;
  uint8_t fFlag;
  // N holds a short string with its length byte; the two more bytes hold a fixed-length
  // string's declared length in front of one.
  uint8_t fPayload[N + 2];

  uint8_t GetKind() const { return fKind; }

  template <class T>
  T Get(int offset = 0) const { return LoadPacked<T>(fPayload + offset); }
  template <class T>
  void Set(const T& v, int offset = 0) { StorePacked(fPayload + offset, v); }

  // 0 string: the Pascal string (length byte, bytes).
  uint8_t* PString() { return fPayload; }
  const uint8_t* PString() const { return fPayload; }
  // 24 fixed-length string.
  sWORD GetFixLength() const { return Get<sWORD>(0); }
  void SetFixLength(sWORD l) { Set(l, 0); }
  uint8_t* FixPString() { return fPayload + 2; }
  const uint8_t* FixPString() const { return fPayload + 2; }

  Real GetReal() const { return Get<Real>(); }
  void SetReal(Real v) { Set(v); }
  sWORD GetShort() const { return Get<sWORD>(); }
  void SetShort(sWORD v) { Set(v); }
  sLONG GetLong() const { return Get<sLONG>(); }
  void SetLong(sLONG v) { Set(v); }
  sLONG8 GetLong8() const { return Get<sLONG8>(); }
  void SetLong8(sLONG8 v) { Set(v); }
  bool GetBool() const { return fPayload[0] != 0; }
  void SetBool(bool v) { fPayload[0] = v ? 1 : 0; }
  datum GetDate() const { return Get<datum>(); }
  void SetDate(const datum& d) { Set(d); }

  ccrecord GetText() const { return LoadCCRecord(fPayload); }
  void SetText(const ccrecord& r) { StoreCCRecord(fPayload, r); }

  vkit::VPicture* GetPicture() const { return Get<vkit::VPicture*>(); }
  void SetPicture(vkit::VPicture* p) { Set(p); }
  // 23 legacy pointer: the block holding one pointeurrec.
  char** GetRecordBlock() const { return Get<char**>(); }
  void SetRecordBlock(char** h) { Set(h); }

  sLONG GetBlobSize() const { return Get<sLONG>(0); }
  char** GetBlobBlock() const { return Get<char**>(4); }
  void SetBlob(sLONG size, char** h) { Set(size, 0); Set(h, 4); }

  vkit::VInlineString GetInline() const { return Get<vkit::VInlineString>(); }
  void SetInline(const vkit::VInlineString& s) { Set(s); }

  vkit::VJSONObject* GetObject() const { return Get<vkit::VJSONObject*>(); }
  void SetObject(vkit::VJSONObject* o) { Set(o); }
  vkit::VJSONArray* GetCollection() const { return Get<vkit::VJSONArray*>(); }
  void SetCollection(vkit::VJSONArray* a) { Set(a); }
  // 40 pointer: a reference to a language pointer object, held through its count.
  const vkit::IRefCountable* GetPointer() const { return Get<const vkit::IRefCountable*>(); }
  void SetPointer(const vkit::IRefCountable* p) { Set(p); }

  // Array header.
  sLONG GetCount() const { return Get<sLONG>(0); }
  void SetCount(sLONG n) { Set(n, 0); }
  char** GetBlock() const { return Get<char**>(4); }
  void SetBlock(char** h) { Set(h, 4); }
  sWORD GetCurrent() const { return Get<sWORD>(12); }
  void SetCurrent(sWORD c) { Set(c, 12); }
};

using champvar = champvar_template<256>;
static_assert(std::is_trivially_copyable_v<champvar>);
static_assert(sizeof(champvar) == 260);

// A two-dimensional array's row as stored in its block: the first 16 bytes of a cell.
inline void LoadRow(const void* record, champvar& row) { std::memcpy(&row, record, kArrayRecordSize); }
inline void StoreRow(void* record, const champvar& row) { std::memcpy(record, &row, kArrayRecordSize); }

}  // namespace q7
