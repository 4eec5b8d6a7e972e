#include "platform/bedrock/streams/VMemoryBufferStream.h"

namespace vkit {

VError VMemoryBufferStream::DoOpenWriting() {
  fBuffer->SetEmpty();
  fCursor = 0;
  return VE_OK;
}

VError VMemoryBufferStream::DoGetData(void* buffer, VSize* ioCount) {
  VSize n = 0;
  fBuffer->GetData(fCursor, buffer, *ioCount, &n);
  fCursor += n;
  *ioCount = n;
  return VE_OK;
}

VError VMemoryBufferStream::DoPutData(const void* buffer, VSize count) {
  // Writing past the end (after SetPos) fills the gap with zeros.
  if (fCursor > fBuffer->GetDataSize() && !fBuffer->SetSize(fCursor)) return VE_MEMORY_FULL;
  if (!fBuffer->PutData(fCursor, buffer, count)) return VE_MEMORY_FULL;
  fCursor += count;
  return VE_OK;
}

VError VMemoryBufferStream::DoSetPos(sLONG8 pos) {
  if (VSize(pos) > fBuffer->GetDataSize() && IsReading()) return VE_STREAM_EOF;
  fCursor = VSize(pos);
  return VE_OK;
}

VError VMemoryBufferStream::DoSetSize(sLONG8 size) {
  if (size < 0) return VE_INVALID_PARAMETER;
  return fBuffer->SetSize(VSize(size)) ? VE_OK : VE_MEMORY_FULL;
}

}  // namespace vkit
