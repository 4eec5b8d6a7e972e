// The code a run names by its code ID: the project method, database method or trigger
// that uses that code resource, as the current method path gives it.
#include <gtest/gtest.h>

#include "data/TableProxies.h"
#include "data/tests/ShopStructure.h"
#include "database/params/VQ7ParamRecord.h"
#include "language/code/naming/CodeResolution.h"
#include "language/code/tests/naming/CodeStoreFixture.h"

namespace q7::test {

using vkit::VString;

TEST_F(CodeStore, ACodeIDNamesTheCodeThatUsesIt) {
  TestStructure shop(ShopDefinition());  // the running application's tables
  ASSERT_TRUE(shop.InitOK());
  ASSERT_TRUE(WritePRQ7(fContainer.get(), VQ7ParamRecord::MakeEmpty()) && fDatabase->_Init_Param());
  ASSERT_EQ(0, Set("Total", VString("$0:=1")));
  ASSERT_EQ(0, Set("[databaseMethod]/onExit", VString("$0:=2")));
  ASSERT_EQ(0, Set("[trigger]/Orders", VString("$0:=3")));
  auto pathOf = [&](int32_t codeID) {
    vkit::VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptorOfCode(fDatabase.get(), codeID));
    VMethodPath path;
    return code && code->GetMethodPath(path) ? path.GetPath().ToUTF8() : std::string("-");
  };
  EXPECT_EQ("Total", pathOf(fDatabase->GetMethodIDFromName(VString("Total"))));
  EXPECT_EQ("[databaseMethod]/onExit", pathOf(fDatabase->GetDatabaseMethodID(3)));
  EXPECT_EQ("[trigger]/Orders", pathOf(fDatabase->GetTriggerMethodID(kOrders)));
  EXPECT_EQ("-", pathOf(0));
  EXPECT_EQ("-", pathOf(999));  // no code of that ID
  EXPECT_EQ(nullptr, RetainCodeDescriptorOfCode(nullptr, 1));
  SetApplicationTables(nullptr);
}

}  // namespace q7::test
