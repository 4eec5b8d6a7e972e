#include "platform/bedrock/streams/VPtrStream.h"

#include <cstring>

namespace vkit {

VError VPtrStream::DoOpenWriting() {
  if (fBorrowed) return VE_STREAM_CANNOT_WRITE;
  fData.clear();
  fCursor = 0;
  return VE_OK;
}

VError VPtrStream::DoGetData(void* buffer, VSize* ioCount) {
  VSize size = GetDataSize();
  VSize n = fCursor >= size ? 0 : std::min(*ioCount, size - fCursor);
  if (n) std::memcpy(buffer, GetDataPtr() + fCursor, n);
  fCursor += n;
  *ioCount = n;
  return VE_OK;
}

VError VPtrStream::DoPutData(const void* buffer, VSize count) {
  if (fCursor + count > fData.size()) fData.resize(fCursor + count);
  std::memcpy(fData.data() + fCursor, buffer, count);
  fCursor += count;
  return VE_OK;
}

VError VPtrStream::DoSetPos(sLONG8 pos) {
  if (VSize(pos) > GetDataSize() && (fBorrowed || IsReading())) return VE_STREAM_EOF;
  fCursor = VSize(pos);
  return VE_OK;
}

VError VPtrStream::DoSetSize(sLONG8 size) {
  if (fBorrowed) return VE_STREAM_CANNOT_WRITE;
  fData.resize(VSize(size));
  return VE_OK;
}

}  // namespace vkit
