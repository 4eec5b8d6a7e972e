// A stream that reads and writes a relocatable block in place. Writing grows the block
// by half again as it fills (rounded down to 16 bytes), so that the legacy layer can
// take the block afterwards (ForgetHandle) without a copy. Errors are pushed on the
// task's error stack as well as returned.
#pragma once

#include "platform/bedrock/streams/VStream.h"

namespace q7 {

class VMacHandleStream : public vkit::VStream {
 public:
  // The stream owns the block it is given (none: writing creates one).
  explicit VMacHandleStream(char** block = nullptr);
  ~VMacHandleStream() override;

  // Gives the block to the caller, who then owns it; the stream is left without block.
  char** ForgetHandle();
  char** GetHandle() const { return fBlock; }
  vkit::sLONG8 GetCapacity() const { return fCapacity; }

 protected:
  vkit::VError DoOpenReading() override;
  vkit::VError DoOpenWriting() override;
  vkit::VError DoCloseWriting(bool setSize) override;
  vkit::VError DoPutData(const void* buffer, vkit::VSize count) override;
  vkit::VError DoGetData(void* buffer, vkit::VSize* ioCount) override;
  vkit::sLONG8 DoGetSize() override { return fSize; }
  vkit::VError DoSetSize(vkit::sLONG8 size) override;
  vkit::VError DoSetPos(vkit::sLONG8 pos) override;

 private:
  // Makes the block hold at least end bytes (new bytes zero).
  vkit::VError _Grow(vkit::sLONG8 end);

  char** fBlock = nullptr;
  vkit::sLONG8 fSize = 0;
  vkit::sLONG8 fCapacity = 0;
};

}  // namespace q7
