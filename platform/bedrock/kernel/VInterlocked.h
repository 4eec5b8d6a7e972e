// Atomic operations on plain integers shared between tasks.
#pragma once

#include <atomic>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

class VInterlocked {
 public:
  static sLONG Increment(sLONG* p) { return Ref(p).fetch_add(1) + 1; }
  static sLONG Decrement(sLONG* p) { return Ref(p).fetch_sub(1) - 1; }
  static sLONG Add(sLONG* p, sLONG v) { return Ref(p).fetch_add(v) + v; }
  static sLONG Exchange(sLONG* p, sLONG v) { return Ref(p).exchange(v); }
  // Stores v when *p equals expected; returns the value *p had.
  static sLONG CompareExchange(sLONG* p, sLONG expected, sLONG v) {
    Ref(p).compare_exchange_strong(expected, v);
    return expected;
  }
  static sLONG Or(sLONG* p, sLONG v) { return Ref(p).fetch_or(v); }
  static sLONG And(sLONG* p, sLONG v) { return Ref(p).fetch_and(v); }
  static sLONG AtomicGet(sLONG* p) { return Ref(p).load(); }

  static sLONG8 Increment(sLONG8* p) { return Ref8(p).fetch_add(1) + 1; }
  static sLONG8 Decrement(sLONG8* p) { return Ref8(p).fetch_sub(1) - 1; }
  static sLONG8 Add(sLONG8* p, sLONG8 v) { return Ref8(p).fetch_add(v) + v; }
  static sLONG8 Exchange(sLONG8* p, sLONG8 v) { return Ref8(p).exchange(v); }
  static sLONG8 AtomicGet(sLONG8* p) { return Ref8(p).load(); }

 private:
  static std::atomic_ref<sLONG> Ref(sLONG* p) { return std::atomic_ref<sLONG>(*p); }
  static std::atomic_ref<sLONG8> Ref8(sLONG8* p) { return std::atomic_ref<sLONG8>(*p); }
};

}  // namespace vkit
