// A host database and a component, each over its own structure file, with method
// catalogues and method code stored as resources: calls by name run through the
// interpreter across the two in the order each kind looks.
#include <gtest/gtest.h>

#include "commands/CommandsLibrary.h"
#include "database/VMethodListIterator.h"
#include "database/VQ7Database.h"
#include "database/language/MethodRepairs.h"
#include "database/language/VQ7LanguageDatabase.h"
#include "design/VCommentManager.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/language/tests/LanguageCatalogueSetup.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/tests/InterpreterTestSupport.h"
#include "language/engine/tests/TokenLines.h"
#include "language/values/calls/VLanguageParameterList.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/text/VConverterData.h"

namespace q7::test {

using namespace vkit;

namespace {

struct Method {
  const char* fName;
  sLONG fID;
  bool fShared;
  std::vector<std::string> fLines;
};

class LanguageDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterCommandsLibrary();  // bound to the catalogue's commands as it is read
    ASSERT_TRUE(SetUpLanguageCatalogue());
  }

  std::unique_ptr<CPseudoResDBQ7> OpenStructure(const std::string& name) {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fFolder / name, 0));
    EXPECT_TRUE(base);
    base->Close();
    return fManager.OpenDBQ7(fFolder / name, nullptr, false);
  }

  // A database whose catalogue and code hold the methods.
  VRefPtr<VQ7LanguageDatabase> Make(EDatabaseKind kind, const char* name, CPseudoResContainer* container,
                                    const std::vector<Method>& methods) {
    const std::vector<uint8_t> empty = VMethodList::CreateNewMethodListResource();
    EXPECT_EQ(0, container->AddResData(VMethodList::kType, 0, empty.data(), VSize(empty.size())));
    auto db = AdoptRef(new VQ7LanguageDatabase(kind, VString(name), container, nullptr));
    EXPECT_TRUE(db->_Init_MethodList());
    for (const Method& m : methods) {
      procrec record;
      record.SetName(VString(m.fName));
      record.bytes[50] = m.fShared ? 1 : 0;
      EXPECT_TRUE(db->GetProjectMethodList()->AddMethodWithLegacyInfo(m.fID, record));
      EXPECT_EQ(0, MakeMethod(m.fLines)->WriteResource(db.Get(), m.fID));
    }
    return db;
  }

  void SetUp() override {
    fHostContainer = OpenStructure("host.Q7B");
    fComponentContainer = OpenStructure("component.Q7B");
    fHost = Make(EDatabaseKind::Application, "host.Q7B", fHostContainer.get(),
                 {{"Main", 1, false, {"r:=@Comp_hello(20)", "t:=@UsesHost(5)"}},
                  {"Twice", 2, true, {"$0:=$1*2"}},
                  {"Secret", 3, false, {"$0:=-1"}},
                  {"CallsPrivate", 4, false, {"p:=@Private"}}});
    fComponent = Make(EDatabaseKind::Component, "component.Q7B", fComponentContainer.get(),
                      {{"Comp_hello", 1, true, {"$0:=$1+1"}},
                       {"Private", 2, false, {"$0:=7"}},
                       {"UsesHost", 3, true, {"$0:=@Twice($1)"}},
                       {"UsesSecret", 4, true, {"$0:=@Secret"}}});
    fHost->AddComponent(fComponent.Get());
    fContext = AdoptRef(fHost->GetLanguageRoot()->CreateContext(nullptr, nullptr, "en"));
    ASSERT_TRUE(fContext);
    ASSERT_TRUE(fContext->CreateComponentsLanguageContexts());
  }

  void TearDown() override {
    if (fContext) fContext->ReleaseComponentContexts();  // the master context holds itself among them
  }

  sWORD Run(const char* name) {
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    fContext->SetError(0);
    const sWORD err = fContext->ExecuteRunnableProjectMethod(VString(name), 0, result);
    effcv(result[0]);
    fContext->SetError(0);
    return err;
  }

  std::string Text(const char* name) {
    uint8_t token[256];
    VStringToTokenString(VString(name), token, 256);
    const champvar* v = fContext->GetVariableValue(kScopeProcess, token, 0);
    return v ? Format(*v) : "<undefined>";
  }

  TempFolder fFolder;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fHostContainer, fComponentContainer;
  VRefPtr<VQ7LanguageDatabase> fHost, fComponent;
  VRefPtr<VDBLanguageContext> fContext;
};

}  // namespace

TEST_F(LanguageDatabase, CallsByNameRunAcrossHostAndComponent) {
  EXPECT_EQ(0, Run("main"));  // names are found without regard to case
  EXPECT_EQ("21", Text("r"));  // the component's shared method
  EXPECT_EQ("10", Text("t"));  // which calls the host's shared method by name
  // The host does not see what the component keeps to itself.
  EXPECT_EQ(kErrQ7_MethodNotFound, Run("CallsPrivate"));
  EXPECT_EQ(kErrQ7_MethodNotFound, Run("Private"));
}

TEST_F(LanguageDatabase, EachKindLooksInItsOwnOrder) {
  auto found = [](VRefPtr<VMethodInfo> info) { return info ? info->GetQ7Database() : nullptr; };
  EXPECT_EQ(fHost.Get(), found(fHost->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Twice"))));
  EXPECT_EQ(fComponent.Get(), found(fHost->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("comp_hello"))));
  EXPECT_EQ(nullptr, found(fHost->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Private"))));
  EXPECT_EQ(fComponent.Get(), found(fComponent->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Private"))));
  EXPECT_EQ(fHost.Get(), found(fComponent->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Twice"))));
  // Not shared by the host: a component cannot reach it.
  EXPECT_EQ(nullptr, found(fComponent->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Secret"))));
  EXPECT_EQ(fHost->GetMethodsStampCell(), fComponent->GetMethodsStampCell());
  VString decorated;
  fHost->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Comp_hello"))->GetDecoratedName(decorated);
  EXPECT_EQ(VString("Comp_hello (component)"), decorated);
  EXPECT_EQ(fComponent.Get(), fHost->GetComponent(VString("COMPONENT.Q7B")));
  EXPECT_EQ(fHost.Get(), fComponent->GetHostDatabase());
  EXPECT_TRUE(fHost->HasAtLeastOneExportedComponentMethod());

  SetApplicationDatabase(fHost.Get());
  EXPECT_EQ(fHost.Get(), VQ7StructureDatabase::GetDatabaseFromID(VString()));
  EXPECT_EQ(fComponent.Get(), VQ7StructureDatabase::GetDatabaseFromID(VString("component.Q7B")));
  EXPECT_EQ(nullptr, VQ7StructureDatabase::GetDatabaseFromID(VString("/DIALQ7")));  // none open
  EXPECT_EQ(nullptr, VQ7StructureDatabase::GetDatabaseFromID(VString("other")));
  fHost->VQ7StructureDatabase::RetainRunnableMethodInfo(VString("Twice"))->GetDecoratedName(decorated);
  EXPECT_EQ(VString("Twice"), decorated);  // the running application's own methods go undecorated
  SetApplicationDatabase(nullptr);
}

TEST_F(LanguageDatabase, IteratorsWalkWhatEachDatabaseSees) {
  auto names = [](VMethodListIterator it) {
    std::string out;
    for (; it.Current(); ++it) {
      VString name;
      it.Current()->GetName(name);
      out += name.ToUTF8() + " ";
    }
    return out;
  };
  EXPECT_EQ("Main Twice Secret CallsPrivate ", names(VMethodListIterator(fHost.Get(), false)));
  EXPECT_EQ("Main Twice Secret CallsPrivate Comp_hello UsesHost UsesSecret ",
            names(VMethodListIterator(fHost.Get(), true)));
  EXPECT_EQ("Comp_hello Private UsesHost UsesSecret Twice ", names(VMethodListIterator(fComponent.Get(), true)));
  EXPECT_EQ("Comp_hello Private UsesHost UsesSecret ", names(VMethodListIterator(fComponent->GetProjectMethodList())));
}

TEST_F(LanguageDatabase, DatabaseMethodsRunWithTheirParameters) {
  // Database method 3 is the code resource 5.
  const std::vector<uint8_t> table = {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  ASSERT_EQ(0, fHostContainer->AddResData(FourCC("DBPR"), 0, table.data(), VSize(table.size())));
  ASSERT_EQ(0, fHost->SaveTokens(5, MakeMethod({"db:=$1+$2"}).Get()));
  ASSERT_TRUE(fHost->_Init_DatabaseMethods());
  EXPECT_TRUE(fHost->IsDatabaseMethodDefined(3));
  EXPECT_FALSE(fHost->IsDatabaseMethodDefined(2));
  fHost->ExecuteDatabaseMethodWithLongs(fContext.Get(), 3, {4, 5});
  EXPECT_EQ("9", Text("db"));
  VLanguageParameterList list(3, kCV_Undefined);
  BuildEmptyCV(kCV_Long, 0, *list.GetCell(1));
  list.GetCell(1)->SetLong(20);
  BuildEmptyCV(kCV_Long, 0, *list.GetCell(2));
  list.GetCell(2)->SetLong(22);
  fHost->ExecuteDatabaseMethod(fContext.Get(), 3, &list);
  EXPECT_EQ("42", Text("db"));
  fHost->ExecuteDatabaseMethodWithLongs(fContext.Get(), 2, {1, 1});  // not defined: nothing runs
  EXPECT_EQ("42", Text("db"));
}

TEST_F(LanguageDatabase, RunningCodeKnowsItsPath) {
  // Database method 3 is the code resource 5; it calls a project method of code 6, which
  // calls one of the component.
  const std::vector<uint8_t> table = {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  ASSERT_EQ(0, fHostContainer->AddResData(FourCC("DBPR"), 0, table.data(), VSize(table.size())));
  ASSERT_EQ(0, fHost->SaveTokens(5, MakeMethod({"inDb:=#1201", "fromDb:=@Where", "back:=#1201"}).Get()));
  procrec record;
  record.SetName(VString("Where"));
  record.bytes[50] = 1;
  ASSERT_TRUE(fHost->GetProjectMethodList()->AddMethodWithLegacyInfo(6, record));
  ASSERT_EQ(0, fHost->SaveTokens(6, MakeMethod({"$0:=#1201", "inComp:=@Comp_where"}).Get()));
  record.SetName(VString("Comp_where"));
  ASSERT_TRUE(fComponent->GetProjectMethodList()->AddMethodWithLegacyInfo(5, record));
  ASSERT_EQ(0, fComponent->SaveTokens(5, MakeMethod({"$0:=#1201"}).Get()));
  ASSERT_TRUE(fHost->_Init_DatabaseMethods());
  // Errors earlier tests left on the thread's stack stay out of this run.
  StErrorContextInstaller errors(false, true);
  fHost->ExecuteDatabaseMethodWithLongs(fContext.Get(), 3, {});
  EXPECT_EQ("[databaseMethod]/onExit", Text("inDb"));
  EXPECT_EQ("Where", Text("fromDb"));
  EXPECT_EQ("Comp_where", Text("inComp"));
  EXPECT_EQ("[databaseMethod]/onExit", Text("back"));
  // Outside any method: no path.
  EXPECT_EQ(0, fContext->GetCurrentCodeID());
  EXPECT_EQ(nullptr, fContext->RetainCurrentCodeDescriptor());
}

TEST_F(LanguageDatabase, ACommentEditedElsewhereIsNotWritten) {
  auto add = [&](const char* name, sLONG id, const std::vector<std::string>& lines) {
    procrec record;
    record.SetName(VString(name));
    ASSERT_TRUE(fHost->GetProjectMethodList()->AddMethodWithLegacyInfo(id, record));
    ASSERT_EQ(0, fHost->SaveTokens(id, MakeMethod(lines).Get()));
  };
  // Both comments in one call (ARRAY TEXT, APPEND TO ARRAY, METHOD SET COMMENTS), and one.
  add("WriteBoth", 7,
      {"#222($p;0)", "#911($p;\"Twice\")", "#911($p;\"Secret\")", "#222($t;0)", "#911($t;\"two\")",
       "#911($t;\"three\")", "#1193($p;$t)"});
  add("WriteOne", 8, {"$t:=\"mine\"", "#1193(\"Secret\";$t)"});
  auto comment = [&](sLONG id) {
    VRefPtr<VComment> c = AdoptRef(VCommentManager::LoadObjectComment(fHost.Get(), VCommentManager::kCodeComment, id, true, {}));
    VString text;
    c->Export(text, VComment::eFormat_Plain);
    return text.ToUTF8();
  };
  StErrorContextInstaller errors(false, true);
  // Another designer edits the comment of Secret (code 3): under access mode 0 nothing is
  // written, not even the comment that is free.
  const int other = 0;
  VRefPtr<VComment> held =
      AdoptRef(VCommentManager::LoadObjectComment(fHost.Get(), VCommentManager::kCodeComment, 3, false, {&other}));
  ASSERT_TRUE(held && held->HoldsLock());
  EXPECT_EQ(-9765, Run("WriteBoth"));
  EXPECT_EQ(-9771, Run("WriteOne"));  // after -9764
  EXPECT_EQ("", comment(2));
  EXPECT_EQ("", comment(3));
  held.Clear();
  EXPECT_EQ(0, Run("WriteBoth"));
  EXPECT_EQ("two", comment(2));
  EXPECT_EQ("three", comment(3));
}

TEST_F(LanguageDatabase, SavedCodeRunsAtTheNextCall) {
  EXPECT_EQ(0, Run("Main"));
  EXPECT_EQ("10", Text("t"));
  const uint64_t stamp = fHost->GetMethodsStamp();
  ASSERT_EQ(0, fHost->SaveTokens(2, MakeMethod({"$0:=$1*3"}).Get()));
  EXPECT_NE(stamp, fHost->GetMethodsStamp());
  EXPECT_EQ(0, Run("Main"));
  EXPECT_EQ("15", Text("t"));
}

TEST_F(LanguageDatabase, MethodRepairs) {
  VMethodList& list = *fComponent->GetProjectMethodList();
  sLONG size = -9;
  EXPECT_EQ(0, list.GetMethodSizeByIndex(2, size));
  EXPECT_GT(size, 0);
  EXPECT_EQ(-1, list.GetMethodSizeByIndex(9, size));
  EXPECT_FALSE(RepairEmptyMethod(list, 2));  // not empty: left alone
  ASSERT_EQ(0, fComponentContainer->AddResData(kCodeResourceType, 2, "", 0));
  EXPECT_TRUE(RepairEmptyMethod(list, 2));
  sWORD error = 0;
  VRefPtr<VQ7Tokens> repaired = AdoptRef(LoadTokens(fComponent.Get(), 2, &error));
  ASSERT_TRUE(repaired);
  EXPECT_EQ(1, repaired->GetCount());
  fComponentContainer->RemoveResource(kCodeResourceType, 4);
  EXPECT_FALSE(RepairEmptyMethod(list, 4));  // missing
  sLONG newID = 0;
  ASSERT_TRUE(RepairMethod(list, 4, &newID));
  EXPECT_EQ(newID, list.GetMethodIDFromName(VString("UsesSecret")));
  VRefPtr<VQ7Tokens> fresh = AdoptRef(LoadTokens(fComponent.Get(), newID, &error));
  ASSERT_TRUE(fresh);
  VString text;
  fresh->GetText(nullptr, text);
  EXPECT_NE(std::string::npos, text.ToUTF8().find("automatically repaired method"));
}

TEST_F(LanguageDatabase, ARenameIsSeenByTheNextCall) {
  const uint64_t stamp = fHost->GetMethodsStamp();
  ASSERT_TRUE(fComponent->GetProjectMethodList()->SetMethodName(1, VString("Comp_renamed")));
  EXPECT_NE(stamp, fHost->GetMethodsStamp());  // a component's change moves the host's number
  EXPECT_EQ(kErrQ7_MethodNotFound, Run("Main"));
  EXPECT_EQ("<undefined>", Text("t"));
}

}  // namespace q7::test
