// Sets of value kinds, written once: what a cell of a kind owns, where its value lies,
// which kinds are numbers. Each set is a bit mask over the kind numbers below 64 (kinds
// 64 and above, such as the null kind, are in no set), tested in one shift, so the
// interpreter's hot paths keep them inline.
#pragma once

#include <cstdint>

#include "language/values/cell/ChampVar.h"

namespace q7 {

constexpr uint64_t KindBit(uint8_t kind) { return kind < 64 ? uint64_t(1) << kind : 0; }

[[gnu::always_inline]] constexpr bool InKinds(uint8_t kind, uint64_t set) {
  return kind < 64 && ((set >> kind) & 1u) != 0;
}

// The number kinds the operators compute in registers: an integer, a real, a 64-bit integer.
constexpr uint64_t kNumberKinds = KindBit(kCV_Long) | KindBit(kCV_Real) | KindBit(kCV_Long8);
// Cells whose whole value is in their first 16 bytes and that own nothing.
constexpr uint64_t kPlainKinds = kNumberKinds | KindBit(kCV_Date) | KindBit(kCV_Undefined) |
                                 KindBit(kCV_Boolean) | KindBit(kCV_Time);
// Cells that own nothing (freeing one only resets its kind).
constexpr uint64_t kOwnsNothingKinds = kPlainKinds | KindBit(kCV_Short);
// Values a store overwrites in place when the stored value has the same kind: their 8 bytes
// of payload are the whole value.
constexpr uint64_t kStoredInPlaceKinds =
    KindBit(kCV_Real) | KindBit(kCV_Long) | KindBit(kCV_Boolean) | KindBit(kCV_Time) | KindBit(kCV_Date);
// The arrays.
constexpr uint64_t kArrayKinds = KindBit(kCV_Array2D) | KindBit(kCV_ArrayReal) | KindBit(kCV_ArrayShort) |
                                 KindBit(kCV_ArrayLong) | KindBit(kCV_ArrayDate) | KindBit(kCV_ArrayText) |
                                 KindBit(kCV_ArrayPicture) | KindBit(kCV_ArrayLegacyPointer) |
                                 KindBit(kCV_ArrayStrFix) | KindBit(kCV_ArrayBoolean) | KindBit(kCV_ArrayLong8) |
                                 KindBit(kCV_ArrayBlob) | KindBit(kCV_ArrayTime) | KindBit(kCV_ArrayUnicode) |
                                 KindBit(kCV_ArrayObject) | KindBit(kCV_ArrayPointer);

// A number kind: a compare for a real (the commonest), else one bit test.
[[gnu::always_inline]] inline bool IsNumberKind(uint8_t k) { return k == kCV_Real || InKinds(k, kNumberKinds); }
[[gnu::always_inline]] inline bool IsPlainKind(uint8_t k) { return InKinds(k, kPlainKinds); }
[[gnu::always_inline]] inline bool IsArrayKind(uint8_t k) { return InKinds(k, kArrayKinds); }

}  // namespace q7
