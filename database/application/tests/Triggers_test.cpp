// The triggers of the application database: the trigger method of a table's entry runs in
// the language context of the process that saves, for the events the table's flags name.
#include <gtest/gtest.h>

#include "data/TableProxies.h"
#include "data/language/VDBTableContext.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/tests/ResourceTestSupport.h"
#include "database/language/tests/LanguageCatalogueSetup.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/tests/TokenLines.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/text/VConverterData.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;

class Triggers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(test::SetUpLanguageCatalogue()); }

  VRefPtr<VQ7Database_application_impl> Open(bool create) {
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
    params->fStructureFile = VFilePath(VString((fFolder / "Shop.Q7B").c_str()));
    params->fDataFile = VFilePath(VString((fFolder / "Shop.Q7D").c_str()));
    params->fCreateDataFile = create;
    StErrorContextInstaller errors(false, true);
    return VQ7Database_application_impl::Open(params.Get(), false);
  }

  // Customers (table 1) has a trigger on saving new records, method 77 with the lines.
  void MakeStructure(const std::vector<std::string>& trigger) {
    DBQ7StructureDef def;
    DBQ7TableDef table;
    table.fName = VString("Customers");
    DBQ7FieldDef field;
    field.fName = VString("Code");
    table.fFields.push_back(field);
    def.fTables.push_back(table);
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fFolder / "Shop.Q7B", 2, &def));
    ASSERT_TRUE(base);
    VRefPtr<CDBQ7Table> customers = AdoptRef(base->RetainTable(1));
    ASSERT_TRUE(customers);
    VValueBagPtr flags = AdoptRef(new VValueBag());
    DBQ7BagKeys::trigger_insert.Set(flags.Get(), true);
    ASSERT_EQ(VE_OK, base->SetTableExtraProperties(customers.Get(), flags.Get()));
    base->Close();
    auto db = Open(true);
    ASSERT_TRUE(db);
    ASSERT_EQ(0, db->SaveTokens(77, test::MakeMethod(trigger).Get()));
    StParamEdit edit(db.Get());
    ASSERT_TRUE(edit.Get());
    edit.Get()->SetTriggerMethodID(1, 77);
  }

  // Saves a new record of Customers in a fresh process of the database; the record count,
  // and the process variable "event" the trigger sets (0 when it did not run).
  sLONG SaveOne(VQ7Database_application_impl* db, bool& outSaved, sLONG& outEvent) {
    VRefPtr<CDBQ7Context> engine;
    VRefPtr<VDBBaseContext_dbq7> base = AdoptRef(db->CreateBaseContext(engine));
    EXPECT_TRUE(base);
    VRefPtr<VDBLanguageContext> language = AdoptRef(db->CreateLanguageContext(base.Get(), nullptr));
    EXPECT_TRUE(language);
    VDBTableContext* table = base->GetTableContext(1, true);
    {
      StErrorContextInstaller quiet(false, true);
      outSaved = table->CreateRecord(0) && table->SaveCurrentRecord(0);
    }
    const sLONG count = table->CountRecords();
    uint8_t name[256];
    VStringToTokenString(VString("event"), name, sizeof name);
    const champvar* event = language->GetVariableValue(kScopeProcess, name, 0);
    outEvent = event ? event->GetLong() : 0;
    base->SetLanguageContext(nullptr);
    base->ReleaseDependencies();
    return count;
  }

  TempFolder fFolder;
};

TEST_F(Triggers, TriggerRunsForItsEventAndItsResultDecides) {
  MakeStructure({"event:=$1", "$0:=-1"});
  auto db = Open(false);
  ASSERT_TRUE(db);
  VDBQ7TableProxy* customers = db->GetTables()->GetCritHandle(1);
  ASSERT_TRUE(customers);
  EXPECT_TRUE(db->IsTriggerDefined(customers, 1));
  EXPECT_FALSE(db->IsTriggerDefined(customers, 2));  // its flag is off
  EXPECT_FALSE(db->IsTriggerDefined(customers, 5));
  bool saved = true;
  sLONG event = 0;
  EXPECT_EQ(SaveOne(db.Get(), saved, event), 0);
  EXPECT_FALSE(saved);  // refused by the trigger
  EXPECT_EQ(event, 1);
  db->EnableAllTriggers(false);
  EXPECT_EQ(SaveOne(db.Get(), saved, event), 1);
  EXPECT_TRUE(saved);
  EXPECT_EQ(event, 0);
}

}  // namespace
}  // namespace q7
