// The language's constants of a constants file, registered for one test and unloaded
// after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "language/values/constants/VQ7ConstantList.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "platform/application/VLocalizationManager.h"
#include "platform/bedrock/files/VFile.h"

namespace q7::test {

class ConstantsFixture : public ::testing::Test {
 protected:
  explicit ConstantsFixture(std::string path) : fPath(std::move(path)) {}
  void SetUp() override {
    fLocalization = vkit::AdoptRef(new vkit::VLocalizationManager(vkit::DC_ENGLISH_US));
    ASSERT_EQ(fLocalization->LoadFile(vkit::VFile(vkit::VString(fPath.c_str()))), vkit::VE_OK);
    fList = vkit::AdoptRef(VQ7ConstantList::Create(fLocalization.Get(), nullptr, nullptr));
    ASSERT_TRUE(fList);
    VQ7ConstantsManager::Get()->Register(fList.Get());
  }
  void TearDown() override { UnloadConstants(); }

  std::string fPath;
  vkit::VRefPtr<vkit::VLocalizationManager> fLocalization;
  vkit::VRefPtr<VQ7ConstantList> fList;
};

}  // namespace q7::test
