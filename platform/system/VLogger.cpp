#include "platform/system/VLogger.h"

#include <algorithm>

namespace vkit {

void VLogger::AddLogListener(ILogListener* inListener) {
  if (!inListener) return;
  std::lock_guard lock(fMutex);
  fListeners.emplace_back(inListener);
}

void VLogger::RemoveLogListener(ILogListener* inListener) {
  std::lock_guard lock(fMutex);
  std::erase_if(fListeners, [&](const VRefPtr<ILogListener>& l) { return l.Get() == inListener; });
}

bool VLogger::ShouldLog(EMessageLevel inLevel) const {
  std::lock_guard lock(fMutex);
  return std::any_of(fListeners.begin(), fListeners.end(), [&](auto& l) { return l->AcceptsLevel(inLevel); });
}

void VLogger::Log(const VLogEntry& inEntry) const {
  std::vector<VRefPtr<ILogListener>> listeners;
  {
    std::lock_guard lock(fMutex);
    listeners = fListeners;
  }
  // Outside the lock: a listener may be slow, or log in turn.
  for (auto& l : listeners)
    if (l->AcceptsLevel(inEntry.fLevel)) l->Put(inEntry);
}

void VLogger::Log(EMessageLevel inLevel, OsType inComponent, const VString& inMessage) const {
  Log(VLogEntry{inLevel, inComponent, inMessage});
}

}  // namespace vkit
