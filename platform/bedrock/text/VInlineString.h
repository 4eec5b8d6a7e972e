// A text as the language's value cells hold it: a plain record (length, shared UTF-16
// buffer, capacity, tag) that cells copy byte for byte. The buffer is
// reference-counted and shared between copies; it always ends with a 0 unit.
// The record has no constructor or destructor: its owner calls Init and ReleaseBuffer.
// Every initialisation takes a new tag from the program-wide counter, so that two records
// with the same tag are the same text storage.
#pragma once

#include <atomic>
#include <type_traits>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VString;

// The program-wide tag counter: read, then raised by one.
extern std::atomic<uLONG> __VInlineString_tag;

struct VInlineString {
  sLONG fLength;      // in UTF-16 units
  UniChar* fString;   // shared buffer, nullptr when none
  sLONG fMaxLength;   // the buffer's capacity in units, the final 0 not counted
  uLONG fTag;

  // The longest text a buffer holds (its header, units and final 0 within 2 GB): callers
  // that know a result's length check it against this before building anything.
  static constexpr size_t kMaxLength = (size_t(INT32_MAX) - 8) / sizeof(UniChar) - 1;

  static uLONG NextTag() { return __VInlineString_tag.fetch_add(1, std::memory_order_relaxed); }

  // An empty text without buffer and with a new tag (whatever the record held before).
  void Init();
  // Releases the current buffer and takes a private copy of s, with a new tag;
  // false (and an empty text) when memory runs out.
  bool FromString(const VString& s);
  bool FromUniChars(const UniChar* text, VIndex length);
  // Appends units (not from this record's own buffer) under a new tag: in place when the
  // buffer is this record's alone and has room, else into a new buffer with room to grow,
  // so that repeated appends cost amortised constant time per unit. False, and the record
  // unchanged, when the text would be too long or memory runs out.
  bool AppendUniChars(const UniChar* text, VIndex length);
  // Shares other's buffer (one more reference) under a new tag. other may be this.
  void FromInlineString(const VInlineString& other);
  // The record was copied byte for byte: take a reference of our own and a new tag.
  void RetainInPlace();
  // Drops this record's reference; the text becomes empty without buffer.
  void ReleaseBuffer();
  // Makes the buffer private and exactly as long as the text (plus the final 0), as code
  // outside the program expects; false when the copy could not be made.
  bool PrepareForExport();

  void GetString(VString& out) const;
  VString ToString() const;
  // Number of records sharing the buffer (0 without buffer).
  sLONG GetRefCount() const;
};

// Natural alignment: 24 bytes on 64-bit machines (20 with 32-bit pointers). A packed
// 20-byte form would leave the pointer misaligned for every reference taken to it.
static_assert(sizeof(VInlineString) == 4 + sizeof(void*) + 4 + 4 + (sizeof(void*) == 8 ? 4 : 0));
static_assert(std::is_trivially_copyable_v<VInlineString>);

}  // namespace vkit
