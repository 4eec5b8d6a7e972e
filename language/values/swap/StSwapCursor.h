// Bounds-checked field reversal over one resource: every access is checked against the
// resource's length first, and a field beyond it sets errSwap and fails.
#pragma once

#include "language/values/swap/ByteSwapEngine.h"

namespace q7 {

class StSwapCursor {
 public:
  StSwapCursor(bool toNative, sLONG length, void* data)
      : fToNative(toNative), fLength(data ? std::max<sLONG>(length, 0) : 0), fData(static_cast<uint8_t*>(data)) {}

  sLONG Length() const { return fLength; }
  uint8_t* Data() const { return fData; }
  bool Has(sLONG offset, sLONG size) const { return offset >= 0 && size >= 0 && offset <= fLength - size; }
  bool Fail() const {
    errSwap = true;
    return false;
  }

  // Reverses the field at offset; value (optional) receives it in native order.
  bool Word(sLONG offset, sLONG* value = nullptr) {
    if (!Has(offset, 2)) return Fail();
    if (!fToNative && value) *value = LoadPacked<uint16_t>(fData + offset);
    ASI_ByteSwapWORD(fData + offset);
    if (fToNative && value) *value = LoadPacked<uint16_t>(fData + offset);
    return true;
  }
  bool Long(sLONG offset, sLONG* value = nullptr) {
    if (!Has(offset, 4)) return Fail();
    if (!fToNative && value) *value = LoadPacked<sLONG>(fData + offset);
    ASI_ByteSwapLONG(fData + offset);
    if (fToNative && value) *value = LoadPacked<sLONG>(fData + offset);
    return true;
  }
  // The 16-bit value at offset in native order, without reversing it.
  bool PeekWord(sLONG offset, sLONG& value) const {
    if (!Has(offset, 2)) return Fail();
    uint16_t v = LoadPacked<uint16_t>(fData + offset);
    if (fToNative) v = uint16_t(v >> 8 | v << 8);
    value = v;
    return true;
  }
  void Words(sLONG offset, sLONG byteCount) {
    if (Has(offset, byteCount)) ASI_ByteSwapWORDS(fData + offset, byteCount);
    else Fail();
  }
  void Longs(sLONG offset, sLONG byteCount) {
    if (Has(offset, byteCount)) ASI_ByteSwapLONGS(fData + offset, byteCount);
    else Fail();
  }
  // Walks a numbered description over size bytes at offset (size 0: to the end).
  bool Structure(sWORD number, sLONG offset, sLONG size, bool toNative) {
    if (size == 0) size = fLength - offset;
    if (!Has(offset, size)) return Fail();
    int r = toNative ? SwapBytes2(number, fData + offset, 0, nullptr, size)
                     : SwapBytesEnvoi2(number, fData + offset, 0, nullptr, size);
    if (r != 0) return Fail();
    return true;
  }
  bool Structure(sWORD number, sLONG offset, sLONG size) { return Structure(number, offset, size, fToNative); }

 private:
  bool fToNative;
  sLONG fLength;
  uint8_t* fData;
};

}  // namespace q7
