// A process of the shop structure (data/tests/ShopStructure.h) that runs method lines
// through the program's catalogue (a table is written `4.0`, a field `4.4`, TokenLines.h). The
// data: Kinds records 0..199 with long = n % 97 and alpha "v<n % 13>"; Customers with
// codes 1..20; Orders whose customer_id runs over 0..24 (some without customer).
#pragma once

#include <gtest/gtest.h>

#include "commands/CommandsLibrary.h"
#include "data/commands/DataCommandsLibrary.h"
#include "data/language/VCodeStructure.h"
#include "data/process/DataServices.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/tests/InterpreterTestSupport.h"
#include "language/engine/tests/TokenMethodsDatabase.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/variables/TokenNames.h"
#include "platform/dbq7/CDBQ7Record.h"

namespace q7::test {

class DataCommandsFixture : public ::testing::Test {
 protected:
  enum : sWORD { kLongField = 4, kAlphaField = 10 };
  static constexpr int kKindsRecords = 200, kCustomersRecords = 20, kOrdersRecords = 60;

  DataCommandsFixture() {
    static const bool sReady = [] {
      InstallDataServices();
      RegisterDataCommandsLibrary();
      RegisterCommandsLibrary();  // arrays
      std::vector<vkit::VString> themes;
      for (int i = 1; i <= 80; ++i) themes.push_back(vkit::VString(("Theme " + std::to_string(i)).c_str()));
      return VLegacyLanguage::Get()->Init(vkit::VString(Q7_RESOURCES_DIR), themes, true, &DeclareBuiltInCommands);
    }();
    EXPECT_TRUE(sReady);
    SetCodeStructure(VCodeStructure::Get());
    Fill();
    fDatabase = vkit::AdoptRef(new TokenMethodsDatabase(true));
    fRoot = vkit::AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
    fContext = NewProcess(fEngine, fBase);
  }
  ~DataCommandsFixture() override {
    for (auto& base : fBases) {
      base->SetLanguageContext(nullptr);
      base->ReleaseDependencies();
    }
    SetCodeStructure(nullptr);
  }

  // A language context of a new process over its own engine context (of the shop's files,
  // or of another structure's).
  vkit::VRefPtr<VDBLanguageContext> NewProcess(vkit::VRefPtr<vkit::CDBQ7Context>& engine,
                                               vkit::VRefPtr<VDBBaseContext_dbq7>& base,
                                               TestStructure* structure = nullptr) {
    TestStructure& shop = structure ? *structure : fShop;
    engine = vkit::AdoptRef(shop.Base()->NewContext());
    vkit::VRefPtr<vkit::CDBQ7BaseContext> bc = vkit::AdoptRef(engine->RetainDataBaseContext(shop.Base()));
    base = vkit::AdoptRef(new VDBBaseContext_dbq7(&shop.Tables(), bc.Get(), nullptr));
    vkit::VRefPtr<VDBLanguageContext> context = vkit::AdoptRef(fRoot->CreateContext(base.Get(), nullptr, "en"));
    base->SetLanguageContext(context.Get());
    fBases.push_back(base);
    return context;
  }

  // Runs the lines as a project method of a process; the error that stopped it, or 0.
  sWORD Run(const std::vector<std::string>& lines, VDBLanguageContext* context = nullptr) {
    if (!context) context = fContext.Get();
    const std::string name = "M" + std::to_string(++fMethods);
    fDatabase->Add(name, lines);
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    context->SetError(0);
    const sWORD err = context->ExecuteRunnableProjectMethod(vkit::VString(name.c_str()), 0, result);
    effcv(result[0]);
    context->SetError(0);
    return err;
  }
  const champvar* Variable(const char* name, VDBLanguageContext* context = nullptr) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    return (context ? context : fContext.Get())->GetVariableValue(kScopeProcess, token, 0);
  }
  double Number(const char* name, VDBLanguageContext* context = nullptr) {
    const champvar* v = Variable(name, context);
    if (!v) return -999;
    if (v->GetKind() == kCV_Real) return v->GetReal();
    if (v->GetKind() == kCV_Long) return v->GetLong();
    if (v->GetKind() == kCV_Boolean) return v->GetBool() ? 1 : 0;
    return -999;
  }
  // Elements 0..n of a long integer or real array variable.
  std::vector<sLONG> Longs(const char* name) {
    std::vector<sLONG> out;
    const champvar* a = Variable(name);
    if (!a) return out;
    for (sLONG i = 0; i <= a->GetCount(); ++i)
      out.push_back(a->GetKind() == kCV_ArrayReal ? sLONG(GetRealFromArray(*a, i)) : GetLongFromArray(*a, i));
    return out;
  }
  VDBTableContext* Table(sWORD table) { return fBase->GetTableContext(table, true); }
  void All(sWORD table) { Table(table)->AllRecords(0); }
  void Goto(sWORD table, sLONG record) { ASSERT_TRUE(Table(table)->GotoRecord(record, 0)); }
  std::vector<sLONG> Selection(sWORD table) {
    const vkit::CDBQ7Selection* s = fBase->GetTableContext(table, true)->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }
  std::vector<sLONG> Sql(const std::string& table, const std::string& where, const std::string& order = "rowid") {
    return SqlRecordNumbers(fShop.Path("app.Q7D"), table, where, order);
  }
  VRefPtr<VNamedSet> Set(const char* name) {
    VNamedSetList* list = GetProcessSetList(fContext.Get(), false);
    return list ? list->GetNamedSet(vkit::VString(name)) : VRefPtr<VNamedSet>();
  }
  std::vector<sLONG> Records(VNamedSet* set) {
    std::vector<sLONG> out;
    if (set) set->FillArrayOfLongs(out);
    return out;
  }

  TestStructure fShop{ShopDefinition()};
  vkit::VRefPtr<vkit::CDBQ7Context> fEngine;
  vkit::VRefPtr<VDBBaseContext_dbq7> fBase;
  std::vector<vkit::VRefPtr<VDBBaseContext_dbq7>> fBases;
  vkit::VRefPtr<TokenMethodsDatabase> fDatabase;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  vkit::VRefPtr<VDBLanguageContext> fContext;
  int fMethods = 0;

 private:
  void Fill() {
    using namespace vkit;
    VRefPtr<CDBQ7Context> engine = AdoptRef(fShop.Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(engine->RetainDataBaseContext(fShop.Base()));
    auto add = [&](sWORD table, int count, auto&& fill) {
      CDBQ7Table* t = fShop.Base()->GetTable(table);
      for (int i = 0; i < count; ++i) {
        VRefPtr<CDBQ7Record> r = AdoptRef(t->NewRecord(bc.Get()));
        fill(r.Get(), i);
        ASSERT_EQ(VE_OK, r->Save());
      }
    };
    add(kKinds, kKindsRecords, [](CDBQ7Record* r, int i) {
      r->SetLong(kLongField, i % 97);
      r->SetString(kAlphaField, VString(("v" + std::to_string(i % 13)).c_str()));
    });
    add(kCustomers, kCustomersRecords, [](CDBQ7Record* r, int i) {
      r->SetLong(kCode, i + 1);
      r->SetString(kName, VString(("c" + std::to_string(i + 1)).c_str()));
    });
    add(kOrders, kOrdersRecords, [](CDBQ7Record* r, int i) {
      r->SetLong(kCustomerID, (i * 7) % 25);
      r->SetReal(kTotal, i * 1.5);
    });
  }
};

}  // namespace q7::test
