// The monotonic clock that task waits and delayed messages are timed with. Tests install
// their own (VTaskMgr::SetClock) so that time-dependent code runs without sleeping.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary origin; never goes back.
  virtual sLONG8 GetMilliseconds() const = 0;
};

}  // namespace vkit
