// A test suite over the shop structure whose table "Kinds" a derived suite fills once
// (FillKinds, given the table and a base context, inside one transaction), then queries
// through one process per test; its answers are checked against the sqlite3 tool on the
// same data file. Each suite (the template argument) has its own structure.
#pragma once

#include <gtest/gtest.h>

#include "data/process/DataServices.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"

namespace q7::test {

template <class Suite>
class KindsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDataServices();
    fShop = new TestStructure(ShopDefinition());
    VRefPtr<CDBQ7Context> engine = AdoptRef(fShop->Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(fShop->Base()));
    ASSERT_EQ(VE_OK, bc->StartTransaction());
    Suite::FillKinds(fShop->Base()->GetTable(kKinds), bc.Get());
    ASSERT_EQ(VE_OK, bc->CommitTransaction());
  }
  static void TearDownTestSuite() {
    delete fShop;
    fShop = nullptr;
  }

  // The record numbers sqlite3 finds in the table, in the order asked.
  static std::vector<sLONG> Sql(const std::string& where, const std::string& order = "rowid") {
    return SqlRecordNumbers(fShop->Path("app.Q7D"), "T4", where, order);
  }
  VDBTableContext_dbq7_Table* Kinds() { return fProcess.Table(kKinds); }

  static inline TestStructure* fShop = nullptr;
  Process fProcess{*fShop};
};

}  // namespace q7::test
