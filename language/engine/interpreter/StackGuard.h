// Whether the running thread has stack left for one more nested evaluation: deep
// recursion of methods or formulas fails with an error instead of overflowing.
#pragma once

#include <cstdint>

namespace q7 {

class StackGuard {
 public:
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
