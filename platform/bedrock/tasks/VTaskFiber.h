// Inside the task manager: the fiber half of a task (also kept by the main task, whose
// suspended continuation lives here while a fiber runs), and the sanitizer annotations that
// tell AddressSanitizer and ThreadSanitizer about each stack switch.
#pragma once

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include "platform/bedrock/kernel/VTypes.h"

#if defined(__SANITIZE_ADDRESS__)
#define Q7_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q7_FIBER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define Q7_FIBER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define Q7_FIBER_TSAN 1
#endif
#endif

#if defined(Q7_FIBER_ASAN)
#include <sanitizer/asan_interface.h>
#endif
#if defined(Q7_FIBER_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace vkit {

struct VTaskFiber {
  boost::context::fiber fContext;  // the suspended continuation while the task is not running
  bool fStarted = false;
  const void* fStackBottom = nullptr;  // lowest address of the stack (unknown for the main task
  size_t fStackSize = 0;               // until a fiber has switched back to it)
  void* fTsanFiber = nullptr;
  void* fAsanFakeStack = nullptr;
  // What the round robin waits for on this task's behalf (WaitFlag).
  sLONG* fWaitFlag = nullptr;
  sLONG fWaitValue = 0;
  sLONG8 fWaitDeadline = -1;
};

// Allocates a fiber stack with a guard page below it and notes where it lies.
class VRecordingStackAllocator {
 public:
  VRecordingStackAllocator(VTaskFiber* fiber, size_t size) : fFiber(fiber), fInner(size) {}
  boost::context::stack_context allocate() {
    boost::context::stack_context sc = fInner.allocate();
    // The lowest page is the guard page, not stack.
    size_t guard = boost::context::stack_traits::page_size();
    fFiber->fStackBottom = static_cast<char*>(sc.sp) - sc.size + guard;
    fFiber->fStackSize = sc.size - guard;
    return sc;
  }
  void deallocate(boost::context::stack_context& sc) noexcept { fInner.deallocate(sc); }

 private:
  VTaskFiber* fFiber;
  boost::context::protected_fixedsize_stack fInner;
};

}  // namespace vkit
