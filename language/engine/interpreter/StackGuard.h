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
};

}  // namespace q7
