// A structure file with its resource container and a security manager over it, for the
// tests of users, passwords and logins.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/security/PasswordHash.h"
#include "database/security/VSecurityManager.h"
#include "database/tests/ResourceTestSupport.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

class SecurityFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetPasswordHashIterations(4096); }  // the lowest: fast tests
  void SetUp() override {
    vkit::VRefPtr<vkit::CDBQ7Manager> engine = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
    vkit::VRefPtr<vkit::CDBQ7Base> base = vkit::AdoptRef(engine->CreateBase(fFolder / "app.Q7B", 0));
    ASSERT_TRUE(base);
    base->Close();
    Reopen();
  }
  void TearDown() override {
    fSecurity.Clear();
    if (fContainer) fContainer->Close(true);
  }
  void Reopen() {
    fSecurity.Clear();
    if (fContainer) fContainer->Close(true);
    fContainer = fManager.OpenDBQ7(fFolder / "app.Q7B", nullptr, false);
    ASSERT_TRUE(fContainer);
    fSecurity = vkit::AdoptRef(new VSecurityManager(fContainer.get()));
    ASSERT_TRUE(fSecurity->BaseOpened());
  }

  TempFolder fFolder;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fContainer;
  vkit::VRefPtr<VSecurityManager> fSecurity;
};

}  // namespace q7::test
