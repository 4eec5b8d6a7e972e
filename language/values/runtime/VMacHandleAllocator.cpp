#include "language/values/runtime/VMacHandleAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "language/values/runtime/MacHandles.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using namespace vkit;

namespace {
bool _FitsBlock(VSize size) { return size <= VSize(kMaxBlockSize); }
}  // namespace

char** VMacHandleAllocator::Allocate(VSize size) {
  if (!_FitsBlock(size)) {
    erreure = kMemFullErr;
    return nullptr;
  }
  char** h = nouvhandle(int(size));
  if (h) fCount.fetch_add(1, std::memory_order_relaxed);
  return h;
}

char** VMacHandleAllocator::AllocateFromBuffer(const void* buffer, VSize size) {
  char** h = Allocate(size);
  if (h && size > 0) std::memcpy(*h, buffer, size);
  return h;
}

char** VMacHandleAllocator::Duplicate(char** block) {
  char** copy = nullptr;
  if (!block || handletohandle(block, &copy) != 0) return nullptr;
  fCount.fetch_add(1, std::memory_order_relaxed);
  return copy;
}

void VMacHandleAllocator::Free(char** block) {
  if (!block) return;
  effhandle(block);
  fCount.fetch_sub(1, std::memory_order_relaxed);
}

bool VMacHandleAllocator::SetSize(char** block, VSize size) {
  if (!block) return false;
  if (!_FitsBlock(size)) {
    erreure = kMemFullErr;
    return false;
  }
  return sethsize(block, int(size)) == 0;
}

VSize VMacHandleAllocator::GetSize(char** block) { return block ? VSize(GetHandleSize(block)) : 0; }

VMemoryBuffer<>* VMacHandleAllocator::ToMemoryBuffer(char** block) {
  if (!block) return nullptr;
  auto* buffer = new (std::nothrow) VMemoryBuffer<>;
  if (!buffer) return nullptr;
  VSize size = GetSize(block);
  if (size > 0 && !buffer->PutData(0, *block, size)) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

void* VMacHandleAllocator::ToVPtr(char** block, VSize& outSize) {
  outSize = 0;
  if (!block) return nullptr;
  VSize size = GetSize(block);
  void* p = std::malloc(size > 0 ? size : 1);
  if (!p) return nullptr;
  if (size > 0) std::memcpy(p, *block, size);
  outSize = size;
  return p;
}

sWORD VMacHandleAllocator::MemError() { return erreure; }

void VMacHandleAllocator::InstallForPictures() {
  if (VPicture::GetAllocator()) return;
  VPicture::Init(new VMacHandleAllocator);
}

}  // namespace q7
