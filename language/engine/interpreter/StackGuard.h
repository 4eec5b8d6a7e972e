// Whether the running thread has stack left for one more nested evaluation: deep
// recursion of methods or formulas fails with an error instead of overflowing.
#pragma once

namespace q7 {

class StackGuard {
 public:
  // True while more than the reserve is free below the caller's frame.
  static bool HasRoom();
};

}  // namespace q7
