// Password checks, security tokens and login.
#include "app/processes/IQ7RequestChannel.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "clientserver/Q7RequestNumbers.h"
#include "database/security/PasswordHash.h"
#include "database/security/VSecurityManager.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;
using namespace PAQ7SecurityItem;

namespace {
using Lock = StLocker<VCriticalSection>;
// The process types that the application scheme logs in with the current process.
constexpr sLONG kUserProcessTypes[] = {-9, -8, -7, -6, -2, -1, 2, 3, 4, 5};
}  // namespace

// --- tokens ------------------------------------------------------------------------------

VSecurityToken::VSecurityToken(VSecurityManager* manager, sLONG user, const VString& sessionDigest)
    : fManager(manager), fUser(user), fSessionDigest(sessionDigest) {
  if (fManager) fManager->GetUserNameByID(user, fName);
}

bool VSecurityToken::IsInGroup(sLONG group) const {
  if (group == VSecurityManager::EVERYONE || IsDesigner() || !fManager) return true;
  return fManager->IsInGroup(group, fUser);
}

sLONG VSecurityToken::GetDefaultOwner() const {
  // The user's own default owner group (a group whose identifier is the user's is none).
  VRefPtr<VUser> u = fManager ? fManager->RetainUser(fUser) : VRefPtr<VUser>();
  return u ? u->_GetLong(default_owner) : 0;
}

// --- passwords ---------------------------------------------------------------------------

bool VSecurityManager::IsFreeAccess() const {
  // The "no password" state of a database: its designer has none. A remote client's
  // accounts are the server's: it never has free access of its own.
  if (fRemote) return false;
  Lock lock(&fLock);
  if (!fProviders[0]) return true;
  VRefPtr<VUser> designer = fProviders[0]->Users().RetainByID(1);
  return !designer || !designer->HasPassword();
}

bool VSecurityManager::ValidateUserPassword(sLONG user, bool bypass, const VString& password, bool isDigest) {
  Lock lock(&fLock);
  const auto& p = fProviders[user < 1 ? 1 : 0];
  VRefPtr<VUser> u = p && !IsGroupID(user) ? p->Users().RetainByID(user) : VRefPtr<VUser>();
  if (!u) return false;
  if (bypass) return true;
  if (isDigest) {
    // A digest stands for a password only against an older stored digest; a slow hash
    // refuses it (it would make the digest as good as the password).
    VString stored = u->GetStoredPassword();
    if (stored.IsEmpty()) return password.IsEmpty();
    if (IsSlowPasswordHash(stored)) return false;
    return IsEqualPasswordDigests(password, stored);
  }
  bool upgraded = false;
  bool good = u->IsGoodPassword(&password, &upgraded);
  if (upgraded) {
    p->SetDirty();
    Validate();
  }
  return good;
}

VRefPtr<VSecurityToken> VSecurityManager::RetainToken(sLONG user, const VString& password, bool isDigest) {
  Lock lock(&fLock);
  const bool bypass = IsFreeAccess();
  VString session;
  if (isDigest) session = password;
  else GetPasswordDigest(password, session);
  for (const auto& t : fTokens)
    if (t->GetUserID() == user)
      return ValidateUserPassword(user, bypass, password, isDigest) ? t : VRefPtr<VSecurityToken>();
  if (!fContainer || !fProviders[user < 1 ? 1 : 0]) return VRefPtr<VSecurityToken>();
  if (!ValidateUserPassword(user, bypass, password, isDigest)) return VRefPtr<VSecurityToken>();
  VRefPtr<VSecurityToken> token = AdoptRef(new VSecurityToken(this, user, session));
  fTokens.push_back(token);
  return token;
}

VRefPtr<VSecurityToken> VSecurityManager::RetainToken(const VString& name, const VString& password, bool isDigest,
                                                      ETokenError* outError) {
  Lock lock(&fLock);
  sLONG id = 0;
  for (const auto& p : fProviders)
    if (p)
      if (VRefPtr<VUser> u = p->Users().RetainByName(name)) {
        id = u->GetID();
        break;
      }
  if (id == 0) {
    if (outError) *outError = eTokenError_UserNotFound;
    return VRefPtr<VSecurityToken>();
  }
  VRefPtr<VSecurityToken> token = RetainToken(id, password, isDigest);
  if (outError) *outError = token ? eTokenError_None : eTokenError_BadPassword;
  return token;
}

VRefPtr<VSecurityToken> VSecurityManager::RetainToken(sLONG user) {
  Lock lock(&fLock);
  for (const auto& t : fTokens)
    if (t->GetUserID() == user) return t;
  if (!fContainer || !ValidateUserPassword(user, true, VString(), false)) return VRefPtr<VSecurityToken>();
  VRefPtr<VSecurityToken> token = AdoptRef(new VSecurityToken(this, user, VString()));
  fTokens.push_back(token);
  return token;
}

// --- login -------------------------------------------------------------------------------

bool VSecurityManager::Login(VSecurityToken* token, eLoginSheme scheme, bool localOnly, IQ7RequestChannel* channel) {
  if (!token) return false;
  const sLONG user = token->GetUserID();
  VRefPtr<VUser> u;
  {
    Lock lock(&fLock);
    const auto& p = fProviders[user < 1 ? 1 : 0];
    if (!p || IsGroupID(user) || !(u = p->Users().RetainByID(user))) return false;
  }
  if (!localOnly && fRemote) {
    // Request 20: the name and the digest of the password given for the token.
    if (!channel) return false;
    VString name;
    token->GetUserName(name);
    VPtrStream body;
    body.SetNeedSwap(channel->PeerNeedsSwap());
    if (body.OpenWriting() != VE_OK) return false;
    VError err = name.WriteToStream(&body);
    if (err == VE_OK) err = token->GetSessionDigest().WriteToStream(&body);
    body.CloseWriting();
    if (err != VE_OK) return false;
    std::vector<uint8_t> bytes = body.StealData(), reply;
    if (channel->SendRequest(kQ7Request_Login, bytes, reply) != VE_OK) return false;
  }
  VQ7TaskConcrete* current = GetCurrentQ7Task();
  if (current) current->SetLoginToken(token);
  if (scheme == eLoginSheme_Application)
    if (VQ7TaskManager* tasks = VQ7TaskManager::Get())
      for (sLONG n = 1, last = tasks->GetGreatestPID(); n <= last; ++n) {
        VRefPtr<VQ7TaskConcrete> task = tasks->GetTask(n);
        if (!task || task.Get() == current) continue;
        for (sLONG type : kUserProcessTypes)
          if (task->GetType() == type) {
            task->SetLoginToken(token);
            break;
          }
      }
  if (fRemote) return true;
  Lock lock(&fLock);
  if (fWritable) {
    u->_SetVTime(last_use_time, VTime::Now());
    u->_SetLong(use_count, u->_GetLong(use_count) + 1);
    fProviders[user < 1 ? 1 : 0]->SetDirty();
  }
  return true;
}

void VSecurityManager::Logout() {
  if (VQ7TaskConcrete* current = GetCurrentQ7Task()) current->SetLoginToken(nullptr);
}

}  // namespace q7
