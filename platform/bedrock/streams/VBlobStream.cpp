#include "platform/bedrock/streams/VBlobStream.h"

#include "platform/bedrock/values/VBlob.h"

namespace vkit {

VError VBlobStream::DoGetData(void* buffer, VSize* ioCount) {
  VSize copied = 0;
  VError err = fBlob->GetData(buffer, *ioCount, fCursor, &copied);
  fCursor += copied;
  *ioCount = copied;
  return err == VE_STREAM_EOF ? VE_OK : err;  // the base class reports short reads
}

VError VBlobStream::DoPutData(const void* buffer, VSize count) {
  VError err = fBlob->PutData(buffer, count, fCursor);
  if (err == VE_OK) fCursor += count;
  return err;
}

VError VBlobStream::DoSetPos(sLONG8 pos) {
  if (IsReading() && VSize(pos) > fBlob->GetSize()) return VE_STREAM_EOF;
  fCursor = VSize(pos);
  return VE_OK;
}

sLONG8 VBlobStream::DoGetSize() { return sLONG8(fBlob->GetSize()); }

VError VBlobStream::DoSetSize(sLONG8 size) { return fBlob->SetSize(VSize(size)); }

}  // namespace vkit
