// Reference counting: Retain returns a reference the caller releases; Get borrows.
#pragma once

#include <atomic>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class IRefCountable {
 public:
  IRefCountable() = default;
  IRefCountable(const IRefCountable&) : fRefCount(1) {}
  IRefCountable& operator=(const IRefCountable&) { return *this; }

  sLONG Retain(const char* /*debugInfo*/ = nullptr) const {
    return fRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  sLONG Release(const char* /*debugInfo*/ = nullptr) const {
    sLONG n = fRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0) DoOnRefCountZero();
    return n;
  }
  sLONG GetRefCount() const { return fRefCount.load(std::memory_order_relaxed); }

 protected:
  virtual ~IRefCountable() = default;
  // Called once the last reference is gone; deletes the object by default.
  virtual void DoOnRefCountZero() const { delete this; }

 private:
  mutable std::atomic<sLONG> fRefCount{1};
};

// Releases and clears a pointer (the toolbox's ReleaseRefCountable).
template <class T>
inline void ReleaseRefCountable(T** ptr) {
  if (*ptr) {
    (*ptr)->Release();
    *ptr = nullptr;
  }
}

// Retains and returns (the toolbox's RetainRefCountable).
template <class T>
inline T* RetainRefCountable(T* obj) {
  if (obj) obj->Retain();
  return obj;
}

}  // namespace vkit
