// A stream over the bytes of a blob value: reading from its start, or writing over it
// (the blob takes the size of what was written when writing ends).
#pragma once

#include "platform/bedrock/streams/VStream.h"

namespace vkit {

class VBlob;

class VBlobStream : public VStream {
 public:
  // The blob must outlive the stream.
  explicit VBlobStream(VBlob* blob) : fBlob(blob) {}

 protected:
  VError DoGetData(void* buffer, VSize* ioCount) override;
  VError DoPutData(const void* buffer, VSize count) override;
  VError DoSetPos(sLONG8 pos) override;
  sLONG8 DoGetSize() override;
  VError DoSetSize(sLONG8 size) override;

 private:
  VBlob* fBlob;
  VSize fCursor = 0;
};

}  // namespace vkit
