#include "language/engine/interpreter/StackGuard.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace q7 {

namespace {

// Room kept free: one more walk or method call must never reach the end (frames are
// larger under the address sanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kReserve = 512 * 1024;
#else
constexpr size_t kReserve = 128 * 1024;
#endif

uintptr_t _StackLow() {
  thread_local uintptr_t tLow = [] {
    pthread_attr_t attr;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstack(&attr, &addr, &size);
      pthread_attr_destroy(&attr);
    }
    return reinterpret_cast<uintptr_t>(addr);
  }();
  return tLow;
}

}  // namespace

bool StackGuard::HasRoom() {
  const uintptr_t low = _StackLow();
  if (low == 0) return true;
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > low && here - low > kReserve;
}

}  // namespace q7
