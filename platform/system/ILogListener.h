// What receives the toolbox logger's entries: a file, the system log...
#pragma once

#include "platform/bedrock/kernel/IRefCountable.h"
#include "platform/system/VLogEntry.h"

namespace vkit {

class ILogListener : public IRefCountable {
 public:
  // Bits (1 << level) of the levels accepted; all by default.
  void SetLevelFilter(uLONG inFilter) { fLevelFilter.store(inFilter, std::memory_order_relaxed); }
  uLONG GetLevelFilter() const { return fLevelFilter.load(std::memory_order_relaxed); }
  bool AcceptsLevel(EMessageLevel inLevel) const {
    return inLevel >= 0 && inLevel < 32 && (GetLevelFilter() & (uLONG(1) << inLevel)) != 0;
  }

  // Called from any thread, only for accepted levels.
  virtual void Put(const VLogEntry& inEntry) = 0;

 protected:
  ~ILogListener() override = default;

 private:
  std::atomic<uLONG> fLevelFilter{0xFFFFFFFFu};
};

}  // namespace vkit
