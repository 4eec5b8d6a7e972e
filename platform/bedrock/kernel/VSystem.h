// Services of the machine the program runs on: clocks, memory size, waiting, zone offset.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VSystem {
 public:
  // Sixtieths of a second since the machine started (a monotonic clock), wrapping at
  // 32 bits: compare two readings by their unsigned difference.
  static uLONG GetCurrentTicks();
  // Milliseconds since the machine started (monotonic), wrapping at 32 bits.
  static uLONG GetCurrentTime();
  // A high-resolution monotonic counter and its number of units per second.
  static uLONG8 GetProfilingCounter();
  static uLONG8 GetProfilingFrequency() { return 1000000000ULL; }

  // Bytes of physical memory in the machine, and of it currently unused (0 when unknown).
  static sLONG8 GetPhysicalMemSize();
  static sLONG8 GetPhysicalFreeMemSize();

  // Waits the given number of milliseconds (nothing for 0 or less), resuming after signals.
  static void Delay(sLONG milliseconds);

  // Offset of local time from UTC now, in seconds east of Greenwich; with daylight saving
  // when withDST is true, the zone's standard offset otherwise.
  static sLONG GetGMTOffset(bool withDST);
};

}  // namespace vkit
