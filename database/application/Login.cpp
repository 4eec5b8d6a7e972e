#include "database/application/Login.h"

namespace q7 {

using namespace vkit;

sWORD TakePass(VSecurityManager& security, const LoginRequest& request, const LoginDialog& dialog,
               VRefPtr<VSecurityToken>* outToken) {
  VString user;
  bool enterable = true, withList = request.fDisplayList, tried = false;
  VRefPtr<VSecurityToken> token;
  // The database's own parameters may ask for the dialog: the silent check is skipped.
  if (!request.fOpenLoginDialog) {
    user = request.fUser;
    if (user.IsEmpty() && !request.fAlwaysShowDialog && request.fDefaultUser != 0 &&
        security.GetUserNameByID(request.fDefaultUser, user)) {
      withList = false;
      enterable = false;
    }
    // A password given is checked as such; otherwise the digest, as a digest (which the
    // security manager accepts only where its users allow it).
    if (!user.IsEmpty()) {
      const bool plain = !request.fPassword.IsEmpty() || request.fDigest.IsEmpty();
      ETokenError why;
      token = security.RetainToken(user, plain ? request.fPassword : request.fDigest, !plain, &why);
      tried = true;
    }
  }
  if (!token) {
    if (!dialog) return tried ? kLoginRefused : kLoginCancelled;
    token = dialog(user, enterable, withList);
    if (!token) return kLoginCancelled;
  }
  if (!security.Login(token.Get(), VSecurityManager::eLoginSheme_Application, true)) return kLoginRefused;
  if (outToken) *outToken = token;
  return kLoginAccepted;
}

}  // namespace q7
