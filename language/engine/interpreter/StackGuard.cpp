#include "language/engine/interpreter/StackGuard.h"

#include <cstddef>

#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {

// Room kept free: one more walk or method call must never reach the end (frames are
// larger under the address sanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kReserve = 512 * 1024;
#else
constexpr size_t kReserve = 128 * 1024;
#endif

}  // namespace

bool StackGuard::HasRoom() {
  // The free stack of the running thread or fiber; 0 when it is not known.
  const size_t free = vkit::VTaskMgr::Get()->GetCurrentFreeStackSize();
  return free == 0 || free > kReserve;
}

}  // namespace q7
