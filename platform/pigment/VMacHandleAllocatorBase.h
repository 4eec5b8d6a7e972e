// The block allocator the picture library uses for legacy picture data kept in
// relocatable blocks (char**). The application hands one to VPicture::Init at start-up.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VMemoryBuffer;

class VMacHandleAllocatorBase : public VRefCountedObject {
 public:
  virtual char** Allocate(VSize size) = 0;
  virtual char** AllocateFromBuffer(const void* buffer, VSize size) = 0;
  virtual char** Duplicate(char** block) = 0;
  virtual void Free(char** block) = 0;
  virtual bool SetSize(char** block, VSize size) = 0;
  virtual VSize GetSize(char** block) = 0;
  virtual void Lock(char** block) = 0;
  virtual void Unlock(char** block) = 0;
  virtual bool CheckBlock(char** block) = 0;
  // A new memory buffer holding a copy of the bytes; nullptr on failure.
  virtual VMemoryBuffer* ToMemoryBuffer(char** block) = 0;
  // A new pointer block (free with std::free) holding a copy of the bytes.
  virtual void* ToVPtr(char** block, VSize& outSize) = 0;
  virtual bool IsLocked(char** block) = 0;
  virtual sWORD MemError() = 0;

 protected:
  ~VMacHandleAllocatorBase() override = default;
};

}  // namespace vkit
