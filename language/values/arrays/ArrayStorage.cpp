#include "language/values/arrays/ArrayStorage.h"

#include <algorithm>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using vkit::VString;

bool GetArrayInfo(const champvar& cv, sLONG& outCount, sLONG& outCurrent) {
  if (!IsArrayKind(cv.fKind)) {
    outCount = outCurrent = 0;
    return false;
  }
  outCount = cv.GetCount();
  outCurrent = cv.GetCurrent();
  return true;
}

sLONG GetArrayCurrentIndex(const champvar& cv) { return IsArrayKind(cv.fKind) ? cv.GetCurrent() : 0; }

void SetArrayCurrentIndex(champvar& cv, sLONG number) {
  if (IsArrayKind(cv.fKind)) cv.SetCurrent(sWORD(uint16_t(uint32_t(number))));
}

sLONG GetArraySize(const champvar& cv) { return IsArrayKind(cv.fKind) || cv.fKind == 29 ? cv.GetCount() : 0; }

namespace {

// Inserts count rows shaped like row 0.
int _InsertRows(champvar& cv, sLONG position, sLONG count) {
  char** block = cv.GetBlock();
  if (!block || GetHandleSize(block) < kArrayRecordSize) return kDS_WrongKind;
  champvar row0;
  LoadRow(*block, row0);
  sWORD length = 0;
  uint8_t rowKind = GetCVKind(row0, &length);
  sLONG rowCount = row0.GetCount();
  sLONG n = cv.GetCount();
  sLONG at = position > n ? n + 1 : position;
  sLONG newCount = n;
  int err = InsertArrayElements_sub(block, newCount, count, position, kArrayRecordSize, 0);
  if (err != kDS_OK) return err;
  cv.SetCount(newCount);
  for (sLONG i = 0; i < count; ++i) {
    champvar row;
    err = NewArray(row, rowKind, length, 0);
    if (err == kDS_OK && rowCount > 0) {
      err = InsertArrayElems(row, 1, rowCount);
      if (err != kDS_OK) effcv(row);
    }
    if (err != kDS_OK) {
      // Undo: free the rows made so far and remove the inserted headers.
      for (sLONG j = 0; j < i; ++j) ReleaseArrayElement(kCV_Array2D, reinterpret_cast<uint8_t*>(*block) + size_t(at + j) * kArrayRecordSize);
      sLONG c = cv.GetCount();
      DeleteArrayElems_sub(block, c, at, count, kArrayRecordSize, 0);
      cv.SetCount(c);
      return err;
    }
    StoreRow(*block + size_t(at + i) * kArrayRecordSize, row);
  }
  return kDS_OK;
}

int _InsertBits(champvar& cv, sLONG position, sLONG count) {
  char** block = cv.GetBlock();
  if (!block) return kDS_WrongKind;
  sLONG n = cv.GetCount();
  sLONG8 newCount = sLONG8(n) + count;
  if (newCount > kMaxBlockSize - 32) return kDS_MemoryFull;
  if (EnlargeArray(block, BoolBlockSize(sLONG(newCount))) != 0) return kDS_MemoryFull;
  sLONG at = position > n ? n + 1 : position;
  char* bits = *block;
  for (sLONG i = n; i >= at; --i) SetBit(bits, i + count, GetBit(bits, i));
  for (sLONG i = at; i < at + count; ++i) SetBit(bits, i, false);
  cv.SetCount(sLONG(newCount));
  return kDS_OK;
}

bool _HasElementsHere(uint8_t kind) { return IsArrayKind(kind); }

}  // namespace

int InsertArrayElems(champvar& cv, sLONG position, sLONG count) {
  if (position < 0 || count < 0) return kDS_InvalidArgument;
  if (count == 0) return kDS_OK;
  uint8_t kind = cv.fKind;
  if (!_HasElementsHere(kind)) return kDS_WrongKind;
  if (kind == kCV_Array2D) return _InsertRows(cv, position, count);
  if (kind == kCV_ArrayBoolean) return _InsertBits(cv, position, count);
  char** block = cv.GetBlock();
  sLONG size = ArrayElementSize(kind, block);
  if (!block || size <= 0) return kDS_WrongKind;
  sLONG n = cv.GetCount();
  int err = InsertArrayElements_sub(block, n, count, position, size, ArrayHeaderSize(kind));
  if (err == kDS_OK) cv.SetCount(n);
  return err;
}

int DeleteArrayElems(champvar& cv, sLONG first, sLONG count) {
  if (count == 0) return kDS_OK;
  if (count < 0) return kDS_InvalidArgument;
  if (first < 1) return kDS_OutOfRange;
  uint8_t kind = cv.fKind;
  if (!_HasElementsHere(kind)) return kDS_WrongKind;
  sLONG n = cv.GetCount();
  if (first > n) return kDS_OutOfRange;
  char** block = cv.GetBlock();
  if (!block) return kDS_WrongKind;
  sLONG d = std::min(n - first + 1, count);
  if (kind == kCV_ArrayBoolean) {
    char* bits = *block;
    for (sLONG i = first; i + d <= n; ++i) SetBit(bits, i, GetBit(bits, i + d));
    n -= d;
    cv.SetCount(n);
    sethsize(block, BoolBlockSize(n));
    return kDS_OK;
  }
  sLONG size = ArrayElementSize(kind, block);
  if (ArrayElementsOwn(kind))
    for (sLONG i = first; i < first + d; ++i) ReleaseArrayElement(kind, ArrayElementPtr(block, kind, size, i));
  int err = DeleteArrayElems_sub(block, n, first, d, size, ArrayHeaderSize(kind));
  cv.SetCount(n);
  return err;
}

void ShrinkArrayHandleToNbElements(champvar& cv) {
  char** block = cv.GetBlock();
  uint8_t kind = cv.fKind;
  if (!IsArrayKind(kind) || !block) return;
  sLONG n = cv.GetCount();
  switch (kind) {
    case kCV_ArrayLong8:
      break;  // kept as it is
    case kCV_ArrayBoolean:
      sethsize(block, BoolBlockSize(n));
      break;
    case kCV_Array2D: {
      sLONG stored = std::min<sLONG>(n + 1, GetHandleSize(block) / kArrayRecordSize);
      for (sLONG i = stored - 1; i >= 0; --i) {
        champvar row;
        LoadRow(*block + size_t(i) * kArrayRecordSize, row);
        ShrinkArrayHandleToNbElements(row);
        StoreRow(*block + size_t(i) * kArrayRecordSize, row);
      }
      sethsize(block, (n + 1) * kArrayRecordSize);
      break;
    }
    default:
      sethsize(block, ArrayElementSize(kind, block) * (n + 1) + ArrayHeaderSize(kind));
      break;
  }
}

int GetStringFromArray(const champvar& cv, sLONG index, VString& out) {
  out.Clear();
  uint8_t kind = cv.fKind;
  if (kind != kCV_ArrayText && kind != kCV_ArrayStrFix && kind != kCV_ArrayUnicode) return kDS_WrongKind;
  char** block = cv.GetBlock();
  if (index < 0 || index > cv.GetCount() || !block) return kDS_OutOfRange;
  const uint8_t* e = ArrayElementPtr(block, kind, ArrayElementSize(kind, block), index);
  switch (kind) {
    case kCV_ArrayText: {
      ccrecord r = LoadCCRecord(e);
      sLONG len = r.GetByteCount();
      if (len == 0) return kDS_OK;
      return MacStringToVString(r.GetBytes(), len, out) ? kDS_OK : kDS_MemoryFull;
    }
    case kCV_ArrayStrFix:
      return MacStringToVString(e + 1, e[0], out) ? kDS_OK : kDS_MemoryFull;
    default:
      LoadPacked<vkit::VInlineString>(e).GetString(out);
      return kDS_OK;
  }
}

bool SetStringInArray(champvar& cv, sLONG index, const VString& text) {
  uint8_t kind = cv.fKind;
  char** block = cv.GetBlock();
  if (kind != kCV_ArrayText && kind != kCV_ArrayStrFix && kind != kCV_ArrayUnicode) return false;
  if (index < 0 || index > cv.GetCount() || !block) return false;
  sLONG size = ArrayElementSize(kind, block);
  uint8_t* e = ArrayElementPtr(block, kind, size, index);
  switch (kind) {
    case kCV_ArrayUnicode: {
      auto s = LoadPacked<vkit::VInlineString>(e);
      if (!s.FromString(text)) return false;
      StorePacked(e, s);
      return true;
    }
    case kCV_ArrayStrFix: {
      // At most size - 1 bytes after the length byte, ending on a whole character.
      uint8_t p[256];
      VStringToMacPString(text, p, std::clamp<sLONG>(size, 1, 256));
      std::memcpy(e, p, size_t(p[0]) + 1);
      return true;
    }
    default: {
      char** h = nullptr;
      if (VStringToQ7TextHandle(text, &h) != 0) return false;
      ccrecord r = LoadCCRecord(e);
      effhandle(r.fBlock);
      ccrecord_FromHandle(h, r);
      StoreCCRecord(e, r);
      return true;
    }
  }
}

}  // namespace q7
