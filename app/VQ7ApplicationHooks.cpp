#include "app/VQ7ApplicationHooks.h"

#include <atomic>

#include "app/processes/Q7EventRouting.h"

namespace q7 {

namespace {
std::atomic<IQ7ApplicationHooks*> sHooks{nullptr};
}

IQ7ApplicationHooks* IQ7ApplicationHooks::Get() { return sHooks.load(std::memory_order_acquire); }
void IQ7ApplicationHooks::Install(IQ7ApplicationHooks* hooks) { sHooks.store(hooks, std::memory_order_release); }

bool Q7IsDesignModeAllowed(vkit::sWORD mode) {
  IQ7ApplicationHooks* hooks = IQ7ApplicationHooks::Get();
  return hooks && hooks->IsDesignModeAllowed(mode);
}

bool Q7IsUserModeAllowed(vkit::sWORD mode) {
  IQ7ApplicationHooks* hooks = IQ7ApplicationHooks::Get();
  return hooks && hooks->IsUserModeAllowed(mode);
}

bool Q7IsCurrentUserInGroup(vkit::sLONG group, const VSecurityToken* token) {
  // Group 0 is everybody; any other group needs an application that knows the users.
  if (group == 0) return true;
  IQ7ApplicationHooks* hooks = IQ7ApplicationHooks::Get();
  return hooks && hooks->IsCurrentUserInGroup(group, token);
}

int Q7GetFrontProcess(bool recheck) { return int(GetFrontProcessQ7(recheck)); }

void Q7FlushEngine() {
  if (IQ7ApplicationHooks* hooks = IQ7ApplicationHooks::Get()) hooks->FlushEngine();
}

}  // namespace q7
