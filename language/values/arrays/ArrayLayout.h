// The storage of array cells: element sizes, the 2-byte stride header of fixed-length
// string arrays, element addresses, and the release of what an element owns.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

// The element size of an array kind (the stride for 21, read from the block; 0 for
// Booleans and non-array kinds).
sLONG ArrayElementSize(uint8_t kind, char** block);
// Bytes in front of the elements: 2 for fixed-length strings, else 0.
inline sLONG ArrayHeaderSize(uint8_t kind) { return kind == kCV_ArrayStrFix ? 2 : 0; }
// Whether the kind keeps fixed-size elements (every array kind but 22).
inline bool HasFixedSizeElements(uint8_t kind) { return kind != kCV_ArrayBoolean; }
// The address of element i (no checks; valid until the block is resized).
inline uint8_t* ArrayElementPtr(char** block, uint8_t kind, sLONG elemSize, sLONG i) {
  return reinterpret_cast<uint8_t*>(*block) + ArrayHeaderSize(kind) + size_t(i) * size_t(elemSize);
}
// Whether the elements of the kind own storage (texts, pictures, BLOBs, Unicode texts,
// objects, pointers, rows).
bool ArrayElementsOwn(uint8_t kind);
// Releases what one element owns and zeroes its owning fields.
void ReleaseArrayElement(uint8_t kind, uint8_t* element);
// Boolean bits: bit i is bit (i mod 8) of byte i / 8.
inline bool GetBit(const char* bytes, sLONG i) { return (uint8_t(bytes[i >> 3]) >> (i & 7)) & 1; }
inline void SetBit(char* bytes, sLONG i, bool v) {
  uint8_t mask = uint8_t(1u << (i & 7));
  bytes[i >> 3] = char(v ? (uint8_t(bytes[i >> 3]) | mask) : (uint8_t(bytes[i >> 3]) & ~mask));
}
// The block size a Boolean array of count n needs.
inline sLONG BoolBlockSize(sLONG n) { return ((n + 16) / 16) * 2; }

}  // namespace q7
