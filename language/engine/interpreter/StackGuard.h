// Whether the running thread has stack left for one more nested evaluation: deep
// recursion of methods or formulas fails with an error instead of overflowing.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define Q7_STACK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define Q7_STACK_SANITIZED 1
#endif
#endif

namespace q7 {

class StackGuard {
 public:
  // The deepest nesting of method calls, one number in every build: the call that would
  // go deeper fails with -9996 (the stack test below stays, for other deep nesting and for
  // stacks smaller than kStackForCalls).
  static constexpr size_t kMaxCallDepth = 1000;
  // Room kept free below the deepest frame: one more walk or method call must never reach
  // the end (frames are larger under the sanitizers).
#if defined(Q7_STACK_SANITIZED)
  static constexpr size_t kReserve = 512 * 1024;
  static constexpr size_t kCallLevelBudget = 48 * 1024;
#else
  static constexpr size_t kReserve = 128 * 1024;
  static constexpr size_t kCallLevelBudget = 12 * 1024;
#endif
  // The stack a language process needs so that kMaxCallDepth levels of calls, each within
  // the budget measured for this build, fit beside the reserve.
  static constexpr size_t kStackForCalls = kMaxCallDepth * kCallLevelBudget + kReserve;

  // Whether a method call may start at this depth (the calls running): below the deepest
  // nesting and with room on the stack.
  static bool CanCall(size_t depth) { return depth < kMaxCallDepth && HasRoom(); }
  [[gnu::always_inline]] static bool CanCallAbove(uintptr_t& floor, size_t depth) {
    return depth < kMaxCallDepth && HasRoomAbove(floor);
  }

  // True while more than the reserve is free below the caller's frame.
  static bool HasRoom();
  // After HasRoom answered true: the lowest frame address that still leaves the reserve
  // free on the running task's stack (a frame above it has room), or 0 when not known. Good
  // for as long as the same task runs.
  static uintptr_t Floor();
  // HasRoom for a caller that keeps the floor (0 until known): a compare once it is.
  [[gnu::always_inline]] static bool HasRoomAbove(uintptr_t& floor) {
    // A local's address marks the caller's frame (the frame's own address would cost the
    // caller its frame pointer register).
    char probe;
    const auto sp = reinterpret_cast<uintptr_t>(&probe);
    if (sp > floor && floor != 0) return true;
    if (!HasRoom()) return false;
    floor = Floor();
    return true;
  }
};

}  // namespace q7
