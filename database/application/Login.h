// The login of a database with passwords: a silent check of what the start-up parameters
// carry (or of the database's default user), then the login dialog when there is one to
// show. Headless there is none: a refused silent login ends the login refused, and a
// login with nothing to check ends it cancelled.
#pragma once

#include <functional>

#include "database/security/VSecurityManager.h"

namespace q7 {

constexpr vkit::sWORD kLoginAccepted = 0;
constexpr vkit::sWORD kLoginCancelled = -128;
constexpr vkit::sWORD kLoginRefused = -9978;

struct LoginRequest {
  vkit::VString fUser, fPassword, fDigest;  // from the start-up parameters
  bool fAlwaysShowDialog = false;          // the caller forces the dialog
  bool fOpenLoginDialog = false;           // the database's parameters ask for the dialog
  vkit::sLONG fDefaultUser = 0;            // the user settings' "default_user", 0 for none
  bool fDisplayList = false;               // the user settings' "display_list"
};

// The login dialog: given the user name, whether it may be edited and whether the users
// list shows, the accepted token or none (cancelled). Empty: no dialog can be shown.
using LoginDialog = std::function<vkit::VRefPtr<VSecurityToken>(const vkit::VString& user, bool enterable, bool withList)>;

// Logs the user in on the security manager (the application scheme) and answers
// kLoginAccepted with the token, or kLoginCancelled / kLoginRefused.
vkit::sWORD TakePass(VSecurityManager& security, const LoginRequest& request, const LoginDialog& dialog,
                     vkit::VRefPtr<VSecurityToken>* outToken = nullptr);

}  // namespace q7
