// A stream over a memory buffer the caller keeps: reading takes its bytes, writing
// replaces them (opening for writing empties the buffer).
#pragma once

#include "platform/bedrock/streams/VMemoryBuffer.h"
#include "platform/bedrock/streams/VStream.h"

namespace vkit {

class VMemoryBufferStream : public VStream {
 public:
  explicit VMemoryBufferStream(VMemoryBuffer<>* buffer) : fBuffer(buffer) {}
  VMemoryBuffer<>* GetBuffer() const { return fBuffer; }

 protected:
  VError DoOpenWriting() override;
  VError DoGetData(void* buffer, VSize* ioCount) override;
  VError DoPutData(const void* buffer, VSize count) override;
  VError DoSetPos(sLONG8 pos) override;
  sLONG8 DoGetSize() override { return sLONG8(fBuffer->GetDataSize()); }
  VError DoSetSize(sLONG8 size) override;

 private:
  VMemoryBuffer<>* fBuffer;
  VSize fCursor = 0;
};

}  // namespace vkit
