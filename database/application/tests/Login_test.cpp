// The login of a database with passwords (TakePass) and the current user's identity and
// rights, as tables of cases over a real security manager.
#include <gtest/gtest.h>

#include "database/application/CurrentUser.h"
#include "database/application/Login.h"
#include "database/tests/SecurityTestSupport.h"

namespace q7 {
namespace {

using namespace vkit;

class Login : public test::SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    fAnn = fSecurity->CreateUser(0, VString("Ann"));
    fGroup = fSecurity->CreateGroup(0, VString("Sales"));
    const std::vector<sLONG> members = {fAnn};
    ASSERT_TRUE(fSecurity->SetGroupAttributes(fGroup, VString("Sales"), 1, &members));
    ASSERT_TRUE(fSecurity->ChangeUserPassword(fAnn, VString("ann-pw")));
  }
  void UsePasswords() { ASSERT_TRUE(fSecurity->ChangeUserPassword(1, VString("designer-pw"))); }

  sLONG fAnn = 0, fGroup = 0;
};

TEST_F(Login, TakePassChecksSilentlyThenAsksTheDialog) {
  UsePasswords();
  VRefPtr<VSecurityToken> annByDialog = fSecurity->RetainToken(VString("Ann"), VString("ann-pw"), false, nullptr);
  ASSERT_TRUE(annByDialog);
  struct Case {
    const char* fWhat;
    const char* fUser;
    const char* fPassword;
    bool fOpenLoginDialog;
    bool fHasDialog;      // a dialog can be shown
    bool fDialogAccepts;  // and it logs Ann in
    sWORD fResult;
    bool fDialogShown;
  } cases[] = {
      {"right password", "Ann", "ann-pw", false, false, false, kLoginAccepted, false},
      {"wrong password, headless", "Ann", "nope", false, false, false, kLoginRefused, false},
      {"unknown user, headless", "Bob", "x", false, false, false, kLoginRefused, false},
      {"nothing to check, headless", "", "", false, false, false, kLoginCancelled, false},
      {"wrong password, dialog accepts", "Ann", "nope", false, true, true, kLoginAccepted, true},
      {"wrong password, dialog cancelled", "Ann", "nope", false, true, false, kLoginCancelled, true},
      {"the dialog flag skips the silent check", "Ann", "ann-pw", true, true, false, kLoginCancelled, true},
      {"the dialog flag, headless", "Ann", "ann-pw", true, false, false, kLoginCancelled, false},
  };
  for (const Case& c : cases) {
    LoginRequest request;
    request.fUser = VString(c.fUser);
    request.fPassword = VString(c.fPassword);
    request.fOpenLoginDialog = c.fOpenLoginDialog;
    bool shown = false;
    LoginDialog dialog;
    if (c.fHasDialog)
      dialog = [&](const VString&, bool, bool) {
        shown = true;
        return c.fDialogAccepts ? annByDialog : VRefPtr<VSecurityToken>();
      };
    VRefPtr<VSecurityToken> token;
    EXPECT_EQ(c.fResult, TakePass(*fSecurity, request, dialog, &token)) << c.fWhat;
    EXPECT_EQ(c.fDialogShown, shown) << c.fWhat;
    EXPECT_EQ(c.fResult == kLoginAccepted, bool(token)) << c.fWhat;
    if (token) EXPECT_EQ(fAnn, token->GetUserID()) << c.fWhat;
  }
}

TEST_F(Login, TheDefaultUserIsOfferedWithoutListAndNotEnterable) {
  UsePasswords();
  LoginRequest request;
  request.fDefaultUser = fAnn;
  request.fDisplayList = true;
  VString offered;
  bool enterable = true, withList = true;
  EXPECT_EQ(kLoginCancelled, TakePass(*fSecurity, request, [&](const VString& user, bool e, bool l) {
              offered = user, enterable = e, withList = l;
              return VRefPtr<VSecurityToken>();
            }));
  EXPECT_EQ("Ann", offered.ToUTF8());
  EXPECT_FALSE(enterable);
  EXPECT_FALSE(withList);
}

TEST_F(Login, IdentityAndRightsOfTheCallingProcess) {
  VRefPtr<VSecurityToken> ann = fSecurity->RetainToken(VString("Ann"), VString("ann-pw"), false, nullptr);
  VRefPtr<VSecurityToken> designer = fSecurity->RetainToken(1);
  ASSERT_TRUE(ann && designer);
  struct Case {
    const char* fWhat;
    bool fDatabase, fPasswords;
    const VSecurityToken* fToken;
    sLONG fUser;
    bool fDesigner, fAdmin, fInSales, fInGroup0;
  } cases[] = {
      {"no database", false, false, nullptr, 1, true, true, true, true},
      {"free access, no token", true, false, nullptr, 1, true, true, true, true},
      {"passwords, no token: nobody", true, true, nullptr, 0, false, false, false, true},
      {"passwords, Ann", true, true, ann.Get(), fAnn, false, false, true, true},
      {"passwords, Designer (in every group)", true, true, designer.Get(), 1, true, true, true, true},
  };
  for (const Case& c : cases) {
    if (c.fPasswords) UsePasswords();
    CurrentUserContext context{c.fDatabase ? fSecurity.Get() : nullptr, c.fToken};
    EXPECT_EQ(c.fUser, GetCurrentUserID(context)) << c.fWhat;
    EXPECT_EQ(c.fDesigner, IsCurrentUserDesigner(context)) << c.fWhat;
    EXPECT_EQ(c.fAdmin, IsCurrentUserAdmin(context)) << c.fWhat;
    EXPECT_EQ(c.fInSales, IsCurrentUserInGroup(context, fGroup, nullptr)) << c.fWhat;
    EXPECT_EQ(c.fInGroup0, IsCurrentUserInGroup(context, 0, nullptr)) << c.fWhat;
  }
  // A token given is asked in place of the process's.
  EXPECT_TRUE(IsCurrentUserInGroup({fSecurity.Get(), nullptr}, fGroup, ann.Get()));
  const sLONG bob = fSecurity->CreateUser(0, VString("Bob"));
  VRefPtr<VSecurityToken> outsider = fSecurity->RetainToken(bob);
  ASSERT_TRUE(outsider);
  EXPECT_FALSE(IsCurrentUserInGroup({fSecurity.Get(), ann.Get()}, fGroup, outsider.Get()));
}

}  // namespace
}  // namespace q7
