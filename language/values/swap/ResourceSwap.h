// Byte-order conversion of structure resources written in big-endian order, chosen by
// the resource's four-character type. toNative true converts foreign data to native
// order (counts read after reversing), false the other way (counts read before). All
// convert in place, never beyond length, and report malformed data through errSwap.
#pragma once

#include <span>

#include "language/values/cell/ChampVar.h"

namespace q7 {

// A four-character code as it reads in big-endian order.
constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
         uint32_t(uint8_t(c[3]));
}

// Whether the type is handled.
bool SwapResource(bool toNative, uint32_t type, sLONG length, void* data);
// The legacy table alone: whether the type is known.
bool SwapResource_60(bool toNative, uint32_t type, sLONG length, void* data);
// The types with a described structure, and the syntax table.
void StructByteSwap(bool toNative, uint32_t type, sLONG length, void* data);

// The legacy form, and one of its pages from offset start: the offset after the page,
// -1 on error.
void SwapFormat(bool toNative, sLONG length, void* data);
sLONG SwapPage(bool toNative, sLONG length, void* data, sLONG start);
// A documentation record: the offset after it, -1 on error.
sLONG SwapDoc(bool toNative, sLONG length, void* data);
void SwapPictList(bool toNative, sLONG length, void* data);
// The legacy print record (at most 120 bytes of it).
void SwapTPrint(bool toNative, sLONG length, void* record);
void SwapStyleSheets(bool toNative, sLONG length, void* data);

// The types the application converts when a platform resource flipper asks, ended by 0.
std::span<const uint32_t> GetAppResourceTypeList();
// Registers the conversion with the platform's resource flipper. This platform has none:
// every registration succeeds without effect, and the result is 0.
int MyCoreEndianFlipProcInit();
// The flipper's entry: converts through the structure layer's conversion by type; always 0.
int MyCoreEndianFlipProc(uint32_t domain, uint32_t type, sWORD id, void* data, sLONG length, bool currentlyNative);

}  // namespace q7
