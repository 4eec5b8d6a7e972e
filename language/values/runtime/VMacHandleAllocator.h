// The picture library's allocator of relocatable blocks: it hands out the legacy layer's
// own blocks (MacHandles.h), so that legacy picture data passes between the two without
// a copy. The application makes one at start-up and gives it to VPicture::Init.
#pragma once

#include <atomic>

#include "platform/pigment/VMacHandleAllocatorBase.h"

namespace q7 {

class VMacHandleAllocator : public vkit::VMacHandleAllocatorBase {
 public:
  VMacHandleAllocator() = default;

  // A new block (null on failure, or for a size beyond the block layer's limit).
  char** Allocate(vkit::VSize size) override;
  char** AllocateFromBuffer(const void* buffer, vkit::VSize size) override;
  char** Duplicate(char** block) override;
  void Free(char** block) override;
  bool SetSize(char** block, vkit::VSize size) override;
  vkit::VSize GetSize(char** block) override;
  // Blocks never move while in use: locking has nothing to pin.
  void Lock(char** block) override {}
  void Unlock(char** block) override {}
  bool CheckBlock(char** block) override { return block != nullptr; }
  vkit::VMemoryBuffer<>* ToMemoryBuffer(char** block) override;
  void* ToVPtr(char** block, vkit::VSize& outSize) override;
  bool IsLocked(char** block) override { return false; }
  // The calling thread's last block error.
  vkit::sWORD MemError() override;

  // Live blocks: allocations and duplicates minus frees. Atomic, since pictures are made
  // and dropped by every process.
  vkit::sLONG GetBlockCount() const { return fCount.load(std::memory_order_relaxed); }

  // Makes an allocator and installs it as the picture library's (the library keeps the
  // one reference); does nothing when one is installed already.
  static void InstallForPictures();

 private:
  ~VMacHandleAllocator() override = default;
  std::atomic<vkit::sLONG> fCount{0};
};

}  // namespace q7
