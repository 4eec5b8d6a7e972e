#include "database/application/CurrentUser.h"

#include "app/VQ7ApplicationHooks.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/security/VSecurityManager.h"
#include "platform/dbq7/CDBQ7Base.h"

namespace q7 {

using namespace vkit;

namespace {

bool WithoutUsers(const CurrentUserContext& c) { return !c.fSecurity || c.fSecurity->IsFreeAccess(); }

}  // namespace

sLONG GetCurrentUserID(const CurrentUserContext& c) {
  if (c.fProcessToken) return c.fProcessToken->GetUserID();
  if (WithoutUsers(c)) return 1;
  return 0;
}

bool IsCurrentUserDesigner(const CurrentUserContext& c) {
  if (c.fProcessToken) return c.fProcessToken->IsDesigner();
  return WithoutUsers(c);
}

bool IsCurrentUserAdmin(const CurrentUserContext& c) {
  if (c.fProcessToken) return c.fProcessToken->IsAdmin();
  return WithoutUsers(c);
}

bool IsCurrentUserInGroup(const CurrentUserContext& c, sLONG group, const VSecurityToken* token) {
  if (group == 0) return true;
  if (token) return token->IsInGroup(group);
  if (c.fProcessToken) return c.fProcessToken->IsInGroup(group);
  return WithoutUsers(c);
}

CurrentUserContext GetCallingUserContext() {
  CurrentUserContext c;
  if (auto* db = dynamic_cast<VQ7Database_application_impl*>(GetApplicationDatabase())) c.fSecurity = db->GetSecurityManager();
  if (VQ7TaskConcrete* process = GetCurrentQ7Task()) {
    VRefPtr<IRefCountable> token = process->GetLoginToken();
    // The process keeps its token for its life: the pointer stays valid during the call.
    c.fProcessToken = dynamic_cast<const VSecurityToken*>(token.Get());
  }
  return c;
}

namespace {

class ApplicationHooks : public IQ7ApplicationHooks {
 public:
  bool IsDesignModeAllowed(sWORD) override { return false; }
  bool IsUserModeAllowed(sWORD) override { return false; }
  bool IsCurrentUserInGroup(sLONG group, const VSecurityToken* token) override {
    return q7::IsCurrentUserInGroup(GetCallingUserContext(), group, token);
  }
  void FlushEngine() override {
    if (auto* db = dynamic_cast<VQ7Database_application_impl*>(GetApplicationDatabase()))
      if (CDBQ7Base* base = db->GetBase(); base && base->IsDataOpen()) base->FlushData();
  }
};

}  // namespace

void InstallApplicationHooks() {
  static ApplicationHooks sHooks;
  IQ7ApplicationHooks::Install(&sHooks);
}

}  // namespace q7
