// A growable block of bytes allocated with malloc, so that its ownership can pass to and
// from code that frees with free(). Growth is amortized: the capacity grows by at least
// 1/kGrowthDivisor of itself, by at most kMaxIncrement at a time, rounded up to a multiple
// of kRounding; when that much memory cannot be had, exactly what is needed is tried.
// A failed allocation answers false and leaves the buffer as it was.
#pragma once

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

template <VSize kRounding = 1024, VSize kGrowthDivisor = 2, VSize kMaxIncrement = 1048576>
class VMemoryBuffer {
  static_assert(kRounding > 0 && kGrowthDivisor > 0);

 public:
  // The largest size a buffer accepts; larger requests fail without trying to allocate.
  static constexpr VSize kMaxSize = VSize(1) << 40;

  VMemoryBuffer() = default;
  ~VMemoryBuffer() { std::free(fData); }
  VMemoryBuffer(const VMemoryBuffer&) = delete;
  VMemoryBuffer& operator=(const VMemoryBuffer&) = delete;
  VMemoryBuffer(VMemoryBuffer&& o) noexcept { ExchangeWith(o); }
  VMemoryBuffer& operator=(VMemoryBuffer&& o) noexcept {
    if (this != &o) {
      Clear();
      ExchangeWith(o);
    }
    return *this;
  }

  void* GetDataPtr() { return fData; }
  const void* GetDataPtr() const { return fData; }
  VSize GetDataSize() const { return fSize; }
  VSize GetAllocatedSize() const { return fCapacity; }
  bool IsEmpty() const { return fSize == 0; }

  // Frees the block.
  void Clear() {
    std::free(fData);
    fData = nullptr;
    fSize = fCapacity = 0;
  }
  // Empties the buffer and keeps its block for reuse.
  void SetEmpty() { fSize = 0; }

  // Sets the size; new bytes are zeros. Shrinking keeps the block.
  bool SetSize(VSize size) {
    if (size > fSize) {
      if (!_Grow(size)) return false;
      std::memset(static_cast<uint8_t*>(fData) + fSize, 0, size - fSize);
    }
    fSize = size;
    return true;
  }
  // Makes room for at least capacity bytes, exactly that much when it must grow.
  bool Reserve(VSize capacity) {
    if (capacity <= fCapacity) return true;
    if (capacity > kMaxSize) return false;
    return _Realloc(capacity);
  }
  // Gives back the unused part of the block.
  void Compact() {
    if (fSize == 0) Clear();
    else if (fCapacity > fSize) _Realloc(fSize);
  }

  // Writes size bytes at offset (at most the current size), growing as needed.
  bool PutData(VSize offset, const void* data, VSize size) {
    if (offset > fSize || size > kMaxSize - offset) return false;
    if (size == 0) return true;
    if (!_Grow(offset + size)) return false;
    std::memmove(static_cast<uint8_t*>(fData) + offset, data, size);
    if (offset + size > fSize) fSize = offset + size;
    return true;
  }
  bool AddData(const void* data, VSize size) { return PutData(fSize, data, size); }

  // Copies up to size bytes from offset; *outCopied (when given) gets how many were copied.
  // False when fewer than size bytes lie there.
  bool GetData(VSize offset, void* out, VSize size, VSize* outCopied = nullptr) const {
    const VSize n = offset >= fSize ? 0 : (size < fSize - offset ? size : fSize - offset);
    if (n) std::memcpy(out, static_cast<const uint8_t*>(fData) + offset, n);
    if (outCopied) *outCopied = n;
    return n == size;
  }

  // --- ownership
  // Adopts a block allocated with malloc (size bytes used out of capacity); frees the old one.
  void SetDataPtr(void* data, VSize size, VSize capacity) {
    std::free(fData);
    fData = data;
    fSize = data ? size : 0;
    fCapacity = data ? (capacity < size ? size : capacity) : 0;
  }
  // Hands the block to the caller, who frees it with free(); the buffer becomes empty.
  void* StealData(VSize* outSize = nullptr) {
    if (outSize) *outSize = fSize;
    void* p = fData;
    fData = nullptr;
    fSize = fCapacity = 0;
    return p;
  }
  void ExchangeWith(VMemoryBuffer& o) noexcept {
    std::swap(fData, o.fData);
    std::swap(fSize, o.fSize);
    std::swap(fCapacity, o.fCapacity);
  }

 private:
  bool _Grow(VSize needed) {
    if (needed <= fCapacity) return true;
    if (needed > kMaxSize) return false;
    VSize increment = fCapacity / kGrowthDivisor;
    if (increment > kMaxIncrement) increment = kMaxIncrement;
    VSize target = fCapacity + increment;
    if (target < needed) target = needed;
    target = (target + kRounding - 1) / kRounding * kRounding;  // no overflow below kMaxSize
    if (target > kMaxSize) target = needed;
    return _Realloc(target) || (target != needed && _Realloc(needed));
  }
  bool _Realloc(VSize capacity) {
    void* p = std::realloc(fData, capacity);
    if (p == nullptr) return false;
    fData = p;
    fCapacity = capacity;
    return true;
  }

  void* fData = nullptr;
  VSize fSize = 0;
  VSize fCapacity = 0;
};

}  // namespace vkit
