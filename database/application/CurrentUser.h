// Who the current user is and what that user may do, from the running database's security
// manager and the login tokens of the calling process and of the first process. Without a
// running database or under free access, the answers are those of a program without users
// (user 1, Designer and Administrator, in every group). Under passwords, a process without
// a login token is nobody: user 0, no Designer or Administrator rights, in no group but 0
// (it does not borrow the first process's identity).
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class VSecurityManager;
class VSecurityToken;

struct CurrentUserContext {
  const VSecurityManager* fSecurity = nullptr;  // none: no running database
  const VSecurityToken* fProcessToken = nullptr;  // the calling process's login, or none
};

vkit::sLONG GetCurrentUserID(const CurrentUserContext& context);
bool IsCurrentUserDesigner(const CurrentUserContext& context);
bool IsCurrentUserAdmin(const CurrentUserContext& context);
// A given token is asked instead of the process's.
bool IsCurrentUserInGroup(const CurrentUserContext& context, vkit::sLONG group, const VSecurityToken* token);

// The context of the calling process: the running database's security manager and the
// process's login token (a process of the process layer; none outside).
CurrentUserContext GetCallingUserContext();

// Installs the application's answers to the legacy runtime (no design or user mode, group
// membership as above, the running data file flushed on request).
void InstallApplicationHooks();

}  // namespace q7
