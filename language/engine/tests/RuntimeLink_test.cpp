// What a command call sees of its process and database through the call record.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "data/tests/TestStructure.h"
#include "database/VQ7Database.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7::test {
namespace {

class Database : public VQ7Database {
 public:
  void GetName(vkit::VString& outName, bool) const override { outName = "db"; }
  bool LocalizeStrSharpCode(sWORD, sWORD, vkit::VString&) const override { return false; }
  void ReloadParam() override {}
  VQ7Database* GetHostDatabase_application() override { return fApplication ? fApplication : this; }
  VQ7Database* GetHostDatabase() override { return fHost ? fHost : this; }
  bool ClientNeedsByteSwap() const override { return fSwaps; }

  VQ7Database* fApplication = nullptr;
  VQ7Database* fHost = nullptr;
  bool fSwaps = false;
};

// A language database that knows its database layer's view.
class LanguageDatabase : public FakeDatabase {
 public:
  VQ7Database* GetQ7Database() const override { return fDatabase; }
  VQ7Database* fDatabase = nullptr;
};

// Table contexts are stand-ins: the base context's address plus the table number.
VDBTableContext* FindTableContext(void* base, VDBQ7TableProxy* table) {
  return reinterpret_cast<VDBTableContext*>(static_cast<char*>(base) + table->GetTableNo());
}

TEST(RuntimeLink, WithoutContextEverythingAnswersNone) {
  runtimeq7Link link;
  EXPECT_EQ(link.GetLanguageContext(), nullptr);
  EXPECT_EQ(link.GetDatabase(), nullptr);
  EXPECT_EQ(link.GetHostDatabase(), nullptr);
  EXPECT_EQ(link.GetTableContext(sWORD(1)), nullptr);
  EXPECT_EQ(link.GetTreeCommands(), nullptr);
  EXPECT_FALSE(link.IsHostDatabaseRemote());
  EXPECT_FALSE(link.HostDatabaseClientNeedsByteSwap());
  EXPECT_FALSE(link.IsDialQ7());
}

TEST(RuntimeLink, AnswersForTheFramesDatabaseAndProcess) {
  Database application, host, component;
  application.fSwaps = true;
  host.fApplication = &application;
  component.fHost = &host;
  LanguageDatabase language;
  language.fDatabase = &component;
  Process process(&language);
  auto tree = vkit::AdoptRef(new vkit::VRefCountedObject);
  process.fRoot->SetTreeCommands(tree.Get());

  // The frame's context wins over the dispatching one.
  auto other = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext dispatcher(other.Get());
  calcblock frame(process.fContext.Get(), 0, nullptr);
  runtimeq7Link link;
  link.fFrame = &frame;
  link.fContext = &dispatcher;
  EXPECT_EQ(link.GetLanguageContext(), process.fContext.Get());
  EXPECT_EQ(link.GetDatabase(), &component);
  EXPECT_EQ(link.GetHostDatabase(), &host);
  EXPECT_TRUE(link.HostDatabaseClientNeedsByteSwap());
  EXPECT_EQ(link.GetTreeCommands(), tree.Get());
  EXPECT_FALSE(link.IsHostDatabaseRemote());
  EXPECT_FALSE(link.IsDialQ7());
  SetDialogsDatabase(&host);
  EXPECT_TRUE(link.IsDialQ7());
  SetDialogsDatabase(nullptr);
  application.fSwaps = false;
  EXPECT_FALSE(link.HostDatabaseClientNeedsByteSwap());

  // The process has no base context: no table contexts, found or not.
  SetTableContextFinder(&FindTableContext);
  vkit::DBQ7StructureDef def;
  def.fTables = {TestTableDef("Clients", {}), TestTableDef("Invoices", {})};
  TestStructure structure(def, false);
  EXPECT_EQ(link.GetTableContext(structure.Table(2)), nullptr);
  SetTableContextFinder(nullptr);
}

TEST(RuntimeLink, TableContextsComeFromTheBaseContextByProxyOrNumber) {
  char base[8] = {};
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get(), nullptr, base);
  runtimeq7Link link;
  link.fContext = &context;
  vkit::DBQ7StructureDef def;
  def.fTables = {TestTableDef("Clients", {}), TestTableDef("Invoices", {})};
  TestStructure structure(def);
  VDBQ7TableProxy* invoices = structure.Table(2);
  EXPECT_EQ(link.GetTableContext(invoices), nullptr);  // no finder installed
  SetTableContextFinder(&FindTableContext);
  EXPECT_EQ(link.GetTableContext(invoices), reinterpret_cast<VDBTableContext*>(base + 2));
  EXPECT_EQ(link.GetTableContext(sWORD(1)), reinterpret_cast<VDBTableContext*>(base + 1));
  EXPECT_EQ(link.GetTableContext(sWORD(3)), nullptr);  // no such table
  EXPECT_EQ(link.GetTableContext(static_cast<VDBQ7TableProxy*>(nullptr)), nullptr);
  SetTableContextFinder(nullptr);
  ClearApplicationTables();
}

}  // namespace
}  // namespace q7::test
