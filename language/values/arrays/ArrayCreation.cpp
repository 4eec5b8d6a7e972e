// Array creation, the growth rule and the element movers.
#include <algorithm>
#include <limits>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

// Bytes the block of an array of count elements needs; -1 when that overflows or
// exceeds the largest block.
sLONG _BlockBytes(sLONG count, sLONG elementSize, sLONG headerSize) {
  sLONG8 bytes = (sLONG8(count) + 1) * elementSize + headerSize;
  return bytes > kMaxBlockSize ? -1 : sLONG(bytes);
}

int _Create(champvar& cv, uint8_t kind, sLONG elementSize, sLONG count, sWORD stride = 0) {
  if (count < 0) {
    cv.fKind = kCV_Undefined;
    return kDS_InvalidArgument;
  }
  sLONG bytes;
  if (kind == kCV_ArrayBoolean) {
    bytes = count > kMaxBlockSize - 32 ? -1 : std::max<sLONG>(BoolBlockSize(count), 4);
  } else {
    bytes = _BlockBytes(count, elementSize, ArrayHeaderSize(kind));
  }
  char** block = bytes < 0 ? nullptr : nouvhandle(bytes, 0);
  if (!block) {
    cv.fKind = kCV_Undefined;
    return kDS_MemoryFull;
  }
  if (kind == kCV_ArrayStrFix) StorePacked<sWORD>(*block, stride);
  if (kind == kCV_ArrayUnicode) {
    vkit::VInlineString s;
    s.Init();
    StorePacked(*block, s);
  }
  cv.fKind = kind;
  cv.SetCount(count);
  cv.SetBlock(block);
  cv.SetCurrent(0);
  return kDS_OK;
}

}  // namespace

int NewRealArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayReal, 8, n); }
int NewShortArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayShort, 2, n); }
int NewLongArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayLong, 4, n); }
int NewDateArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayDate, 6, n); }
int NewStrArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayText, kCCRecordSize, n); }
int NewPictArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayPicture, 8, n); }
int NewPtrArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayPointer, 8, n); }
int NewBoolArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayBoolean, 0, n); }
int NewLong8Array(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayLong8, 8, n); }
int NewBlobArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayBlob, kBlobElemSize, n); }
int NewTimeArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayTime, 4, n); }
int NewStrUnicodeArray(champvar& cv, sLONG n) {
  return _Create(cv, kCV_ArrayUnicode, sLONG(sizeof(vkit::VInlineString)), n);
}
int NewObjectArray(champvar& cv, sLONG n) { return _Create(cv, kCV_ArrayObject, 8, n); }

int NewStrFixArray(champvar& cv, sWORD length, sLONG n) {
  if (length < 1 || length > 255) {
    cv.fKind = kCV_Undefined;
    return kDS_InvalidArgument;
  }
  sWORD stride = sWORD((length + 2) & ~1);
  return _Create(cv, kCV_ArrayStrFix, stride, n, stride);
}

int NewArray(champvar& cv, uint8_t kind, sWORD fixedLength, sLONG n) {
  switch (kind) {
    case kCV_ArrayReal: return NewRealArray(cv, n);
    case kCV_ArrayShort: return NewShortArray(cv, n);
    case kCV_ArrayLong: return NewLongArray(cv, n);
    case kCV_ArrayDate: return NewDateArray(cv, n);
    case kCV_ArrayText: return NewStrArray(cv, n);
    case kCV_ArrayPicture: return NewPictArray(cv, n);
    case kCV_ArrayLegacyPointer:
    case kCV_ArrayPointer:
      return NewPtrArray(cv, n);
    case kCV_ArrayStrFix: return NewStrFixArray(cv, fixedLength, n);
    case kCV_ArrayBoolean: return NewBoolArray(cv, n);
    case kCV_ArrayLong8: return NewLong8Array(cv, n);
    case kCV_ArrayBlob: return NewBlobArray(cv, n);
    case kCV_ArrayTime: return NewTimeArray(cv, n);
    case kCV_ArrayUnicode: return NewStrUnicodeArray(cv, n);
    case kCV_ArrayObject: return NewObjectArray(cv, n);
    default:
      cv.fKind = kCV_Undefined;
      return kDS_WrongKind;
  }
}

int New2DArray(champvar& cv, uint8_t rowKind, sWORD fixedLength) {
  char** block = nouvhandle(kArrayRecordSize, 0);
  if (!block) {
    cv.fKind = kCV_Undefined;
    return kDS_MemoryFull;
  }
  champvar row;
  int err = NewArray(row, rowKind, fixedLength, 0);
  if (err != kDS_OK) {
    effhandle(block);
    cv.fKind = kCV_Undefined;
    return err;
  }
  StoreRow(*block, row);
  cv.fKind = kCV_Array2D;
  cv.SetCount(0);
  cv.SetBlock(block);
  cv.SetCurrent(0);
  return kDS_OK;
}

int EnlargeArray(char** block, sLONG size) {
  if (!block) return erreure = kNilHandleErr;
  if (GetHandleSize(block) >= size) return erreure = 0;
  sLONG8 step = size < 512 ? 64 : (size < 102400 ? 1024 : 8192);
  sLONG8 rounded = (sLONG8(size) + step - 1) / step * step;
  if (rounded > kMaxBlockSize) return erreure = kMemFullErr;
  return sethsize(block, sLONG(rounded));
}

int InsertArrayElements_sub(char** block, sLONG& count, sLONG howMany, sLONG position, sLONG e, sLONG h) {
  sLONG n = count;
  sLONG8 newSize = (sLONG8(n) + 1 + howMany) * e + h;
  if (newSize > kMaxBlockSize || newSize < 0) return kDS_MemoryFull;
  int err = (n == 0 && howMany != 1) ? sethsize(block, sLONG(newSize)) : EnlargeArray(block, sLONG(newSize));
  if (err != 0) return kDS_MemoryFull;
  sLONG at = position > n ? n + 1 : position;
  char* base = *block + h;
  std::memmove(base + size_t(at + howMany) * size_t(e), base + size_t(at) * size_t(e), size_t(n + 1 - at) * size_t(e));
  std::memset(base + size_t(at) * size_t(e), 0, size_t(howMany) * size_t(e));
  count = n + howMany;
  return kDS_OK;
}

int DeleteArrayElems_sub(char** block, sLONG& count, sLONG position, sLONG howMany, sLONG e, sLONG h) {
  sLONG n = count;
  if (position > n) return kDS_OutOfRange;
  sLONG d = std::min(n - position + 1, howMany);
  char* base = *block + h;
  std::memmove(base + size_t(position) * size_t(e), base + size_t(position + d) * size_t(e),
               size_t(n + 1 - position - d) * size_t(e));
  count = n - d;
  sethsize(block, (count + 1) * e + h);
  return kDS_OK;
}

}  // namespace q7
