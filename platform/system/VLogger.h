// The process's logger: hands each entry to the listeners that accept its level.
#pragma once

#include <mutex>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/ILogListener.h"

namespace vkit {

class VLogger {
 public:
  VLogger() = default;
  VLogger(const VLogger&) = delete;
  VLogger& operator=(const VLogger&) = delete;

  // The listener is retained until removed or until the logger goes.
  void AddLogListener(ILogListener* inListener);
  void RemoveLogListener(ILogListener* inListener);

  // True when some listener accepts the level: callers skip building texts nobody reads.
  bool ShouldLog(EMessageLevel inLevel) const;
  void Log(const VLogEntry& inEntry) const;
  void Log(EMessageLevel inLevel, OsType inComponent, const VString& inMessage) const;

 private:
  mutable std::mutex fMutex;
  std::vector<VRefPtr<ILogListener>> fListeners;
};

}  // namespace vkit
