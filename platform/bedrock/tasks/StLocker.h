// Holds a lock (VCriticalSection, or anything with Lock and Unlock) for a scope.
#pragma once

namespace vkit {

template <class Lockable>
class StLocker {
 public:
  explicit StLocker(Lockable* lock) : fLock(lock) {
    if (fLock) fLock->Lock();
  }
  ~StLocker() {
    if (fLock) fLock->Unlock();
  }
  StLocker(const StLocker&) = delete;
  StLocker& operator=(const StLocker&) = delete;

 private:
  Lockable* fLock;
};

}  // namespace vkit
