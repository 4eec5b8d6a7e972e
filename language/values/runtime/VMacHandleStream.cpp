#include "language/values/runtime/VMacHandleStream.h"

#include <cstring>

#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr sLONG kFirstWriteCapacity = 256;
VError _Fail(VError err) { return ThrowError(err); }
}  // namespace

VMacHandleStream::VMacHandleStream(char** block) : fBlock(block) {
  fSize = fCapacity = GetHandleSize(block);
}

VMacHandleStream::~VMacHandleStream() { effhandle(fBlock); }

char** VMacHandleStream::ForgetHandle() {
  char** block = fBlock;
  fBlock = nullptr;
  fSize = fCapacity = 0;
  return block;
}

VError VMacHandleStream::DoOpenReading() {
  if (!fBlock) return _Fail(VE_STREAM_CANNOT_READ);
  fSize = fCapacity = GetHandleSize(fBlock);
  return VE_OK;
}

VError VMacHandleStream::DoOpenWriting() {
  if (fBlock) {
    fSize = fCapacity = GetHandleSize(fBlock);
    return VE_OK;
  }
  fBlock = nouvhandle(kFirstWriteCapacity);
  if (!fBlock) return _Fail(VE_MEMORY_FULL);
  fSize = 0;
  fCapacity = kFirstWriteCapacity;
  return VE_OK;
}

VError VMacHandleStream::DoCloseWriting(bool setSize) {
  if (setSize && fBlock && fCapacity != fSize) {
    if (sethsize(fBlock, int(fSize)) != 0) return _Fail(VE_MEMORY_FULL);
    fCapacity = fSize;
  }
  return VE_OK;
}

VError VMacHandleStream::_Grow(sLONG8 end) {
  if (end <= fCapacity) return VE_OK;
  // Half again as much, rounded down to 16 bytes.
  sLONG8 capacity = (end + end / 2 + 15) & ~sLONG8(15);
  if (capacity > kMaxBlockSize) capacity = end;
  if (!fBlock || end > kMaxBlockSize || sethsize(fBlock, int(capacity)) != 0) return _Fail(VE_MEMORY_FULL);
  std::memset(*fBlock + fCapacity, 0, size_t(capacity - fCapacity));
  fCapacity = capacity;
  return VE_OK;
}

VError VMacHandleStream::DoPutData(const void* buffer, VSize count) {
  sLONG8 pos = GetPos();
  if (count > VSize(kMaxBlockSize)) return _Fail(VE_MEMORY_FULL);
  sLONG8 end = pos + sLONG8(count);
  if (VError err = _Grow(end); err != VE_OK) return err;
  std::memcpy(*fBlock + pos, buffer, count);
  if (end > fSize) fSize = end;
  return VE_OK;
}

VError VMacHandleStream::DoGetData(void* buffer, VSize* ioCount) {
  sLONG8 pos = GetPos();
  if (!fBlock || pos >= fSize) {
    // Past the end: nothing copied, nothing reported here (the caller sees the short count).
    *ioCount = 0;
    return VE_OK;
  }
  VError err = VE_OK;
  VSize left = VSize(fSize - pos);
  if (*ioCount > left) {
    err = _Fail(VE_STREAM_EOF);
    *ioCount = left;
  }
  std::memcpy(buffer, *fBlock + pos, *ioCount);
  return err;
}

VError VMacHandleStream::DoSetSize(sLONG8 size) {
  if (size < 0 || size > kMaxBlockSize) return _Fail(VE_MEMORY_FULL);
  if (!fBlock) {
    if (!(fBlock = nouvhandle(int(size), 0))) return _Fail(VE_MEMORY_FULL);
  } else if (sethsize(fBlock, int(size)) != 0) {
    return _Fail(VE_MEMORY_FULL);
  }
  fSize = fCapacity = size;
  return VE_OK;
}

VError VMacHandleStream::DoSetPos(sLONG8 pos) {
  if (pos < 0) return VE_INVALID_PARAMETER;
  if (IsWriting() && pos > fCapacity) {
    if (VError err = _Grow(pos); err != VE_OK) return err;
  }
  if (IsWriting() && pos > fSize) fSize = pos;
  return VE_OK;
}

}  // namespace q7
