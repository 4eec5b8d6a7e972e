// A structure database on a fresh structure file, installed as the running application
// database, with the program's command catalogue: what the naming tests store code in.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "database/CPseudoResManager.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VMethodList.h"
#include "database/language/tests/LanguageCatalogueSetup.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/tests/DatabaseTestSupport.h"
#include "language/code/naming/MethodTextForm.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::test {

class CodeStore : public StructureContainer {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetUpLanguageCatalogue());
    StructureContainer::SetUp();
    ASSERT_TRUE(fContainer);
    const std::vector<uint8_t> list = VMethodList::CreateNewMethodListResource();
    ASSERT_EQ(0, fContainer->AddResData(VMethodList::kType, 0, list.data(), vkit::VSize(list.size())));
    fDatabase = std::make_unique<VQ7StructureDatabase>(EDatabaseKind::Application, vkit::VString("app.Q7B"),
                                                       fContainer.get(), nullptr);
    ASSERT_TRUE(fDatabase->_Init_MethodList());
    ASSERT_TRUE(fDatabase->_Init_DatabaseMethods());
    SetApplicationDatabase(fDatabase.get());
  }
  void TearDown() override { SetApplicationDatabase(nullptr); }

  // Stores a text under a path as the code commands do: 0 or the language error.
  int32_t Set(const char* pathText, const vkit::VString& text) {
    VMethodPath path{vkit::VString(pathText)};
    VCodeDescriptorSearchContext context(fDatabase.get(), kAllMethodPathKinds, true, false);
    int32_t error = 0;
    vkit::VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptor(path, context, &error));
    if (!code) return error;
    vkit::VString copy = text;
    return SetCode(path, *code, copy, context, Language());
  }
  // The text form of the code of a path (empty when it names nothing).
  vkit::VString Get(const char* pathText, int32_t options = 0) {
    VMethodPath path{vkit::VString(pathText)};
    VCodeDescriptorSearchContext context(fDatabase.get(), kAllMethodPathKinds, true, true);
    vkit::VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptor(path, context, nullptr));
    vkit::VString out;
    if (code) {
      EXPECT_EQ(0, GetCode(*code, options, Language(), out));
    }
    return out;
  }
  static MethodTextLanguage Language() { return {VLegacyLanguage::Get(), vkit::VString("en")}; }
  const procrec* Record(const char* name) {
    fInfo = fDatabase->RetainMethodInfo(vkit::VString(name));
    return fInfo ? &fInfo->GetRecord() : nullptr;
  }

  std::unique_ptr<VQ7StructureDatabase> fDatabase;
  vkit::VRefPtr<VMethodInfo> fInfo;
};

}  // namespace q7::test
