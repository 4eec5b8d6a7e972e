// A stream over memory: either a buffer it owns and grows as it is written, or bytes
// borrowed read-only from the caller.
#pragma once

#include <vector>

#include "platform/bedrock/streams/VStream.h"

namespace vkit {

class VPtrStream : public VStream {
 public:
  VPtrStream() = default;
  // Reads the caller's bytes without copying them; they must outlive the stream.
  VPtrStream(const void* data, VSize size) : fBorrowed(static_cast<const uint8_t*>(data)), fBorrowedSize(size) {}

  const uint8_t* GetDataPtr() const { return fBorrowed ? fBorrowed : fData.data(); }
  VSize GetDataSize() const { return fBorrowed ? fBorrowedSize : fData.size(); }
  // Takes the written bytes away.
  std::vector<uint8_t> StealData() { return std::move(fData); }
  std::vector<uint8_t>& GetBuffer() { return fData; }

 protected:
  VError DoOpenWriting() override;
  VError DoGetData(void* buffer, VSize* ioCount) override;
  VError DoPutData(const void* buffer, VSize count) override;
  VError DoSetPos(sLONG8 pos) override;
  sLONG8 DoGetSize() override { return sLONG8(GetDataSize()); }
  VError DoSetSize(sLONG8 size) override;

 private:
  std::vector<uint8_t> fData;
  const uint8_t* fBorrowed = nullptr;
  VSize fBorrowedSize = 0;
  VSize fCursor = 0;
};

}  // namespace vkit
