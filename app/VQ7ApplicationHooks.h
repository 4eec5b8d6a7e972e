// What the legacy runtime asks of the application object, through hooks the
// application installs: access rights and the engine flush. Without them the answers are
// the closed ones: no design or user mode, membership of group 0 only, nothing to flush.
// The front process comes from the process layer itself.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class VSecurityToken;

class IQ7ApplicationHooks {
 public:
  virtual ~IQ7ApplicationHooks() = default;
  virtual bool IsDesignModeAllowed(vkit::sWORD mode) = 0;
  virtual bool IsUserModeAllowed(vkit::sWORD mode) = 0;
  // Whether the token's user (none: the current process's user) belongs to the group.
  virtual bool IsCurrentUserInGroup(vkit::sLONG group, const VSecurityToken* token) = 0;
  // Has the database engine manager flush its caches (arguments true, 0, 206, 0).
  virtual void FlushEngine() = 0;

  // The installed hooks (not owned; they must outlive their installation), or null.
  static IQ7ApplicationHooks* Get();
  static void Install(IQ7ApplicationHooks* hooks);
};

// Through the installed hooks, with the closed answers when there are none.
bool Q7IsDesignModeAllowed(vkit::sWORD mode);
bool Q7IsUserModeAllowed(vkit::sWORD mode);
bool Q7IsCurrentUserInGroup(vkit::sLONG group, const VSecurityToken* token);
// The number of the front process; with recheck, the scheduler looks again first.
int Q7GetFrontProcess(bool recheck);
void Q7FlushEngine();

}  // namespace q7
