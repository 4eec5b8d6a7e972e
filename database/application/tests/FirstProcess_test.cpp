// The first process: its language contexts over the open application database, where
// "On Startup" and "On Exit" run (the former skipped when the start-up parameters say so),
// and a database method's error reported with the method's number.
#include <gtest/gtest.h>

#include "database/CPseudoResContainer.h"
#include "database/application/FirstProcess.h"
#include "database/application/StartupRun.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/language/tests/LanguageCatalogueSetup.h"
#include "database/tests/ResourceTestSupport.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/tests/InterpreterTestSupport.h"
#include "language/engine/tests/TokenLines.h"
#include "language/values/pointers/ILanguageContext.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7 {
namespace {

using namespace vkit;
using test::TempFolder;

constexpr OsType kDBPR = FourCC("DBPR");

class FirstProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(test::SetUpLanguageCatalogue()); }

  VRefPtr<VQ7Database_application_impl> Open(bool create, bool skipStartup = false) {
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
    params->fStructureFile = VFilePath(VString((fFolder / "Shop.Q7B").c_str()));
    params->fDataFile = VFilePath(VString((fFolder / "Shop.Q7D").c_str()));
    params->fCreateDataFile = create;
    params->fSkipOnStartupMethod = skipStartup;
    StErrorContextInstaller errors(false, true);
    return VQ7Database_application_impl::Open(params.Get(), false);
  }

  // A database whose "On Startup" (method 11) and "On Exit" (method 13) hold the lines.
  void MakeStructure(const std::vector<std::string>& onStartup, const std::vector<std::string>& onExit) {
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Base> base = AdoptRef(engine->CreateBase(fFolder / "Shop.Q7B", 2));
    ASSERT_TRUE(base);
    base->Close();
    auto db = Open(true);
    ASSERT_TRUE(db);
    ASSERT_EQ(0, db->SaveTokens(11, test::MakeMethod(onStartup).Get()));
    ASSERT_EQ(0, db->SaveTokens(13, test::MakeMethod(onExit).Get()));
    const sLONG methods[3] = {11, 0, 13};
    ASSERT_EQ(0, db->GetResourceContainer()->AddResData(kDBPR, 0, methods, sizeof methods));
  }

  // The interprocess variable's value as text, "<undefined>" when it has none.
  static std::string Interprocess(VDBLanguageContext* context, const char* name) {
    uint8_t token[256];
    VStringToTokenString(VString(name), token, sizeof token);
    const champvar* v = context->GetVariableValue(kScopeInterprocess, token, 0);
    return v ? test::Format(*v) : "<undefined>";
  }

  TempFolder fFolder;
};

TEST_F(FirstProcess, StartupAndExitMethodsRunInTheFirstProcess) {
  MakeStructure({"<>started:=1"}, {"<>ended:=2"});
  // A table of cases: whether the start-up method is skipped, what the variables hold.
  struct Case {
    bool fSkip;
    const char* fStarted;
    const char* fEnded;
  } cases[] = {{true, "<undefined>", "2"}, {false, "1", "2"}};
  for (const Case& c : cases) {
    auto db = Open(false, c.fSkip);
    ASSERT_TRUE(db);
    EXPECT_EQ(0, RunFirstProcess(db.Get()));
    VQ7FirstProcess reader(db.Get());
    ASSERT_TRUE(reader.Start());
    EXPECT_EQ(c.fStarted, Interprocess(reader.GetLanguageContext(), "started")) << c.fSkip;
    EXPECT_EQ(c.fEnded, Interprocess(reader.GetLanguageContext(), "ended")) << c.fSkip;
  }
}

TEST_F(FirstProcess, ProcessVariablesAndErrorsStayInTheProcess) {
  MakeStructure({"started:=7"}, {"$0:=@NoSuchMethod"});
  auto db = Open(false);
  ASSERT_TRUE(db);
  VQ7FirstProcess process(db.Get());
  ASSERT_TRUE(process.Start());
  EXPECT_EQ(0, process.RunDatabaseMethod(kDatabaseMethodOnStartup));
  uint8_t token[256];
  VStringToTokenString(VString("started"), token, sizeof token);
  const champvar* started = process.GetLanguageContext()->GetVariableValue(kScopeProcess, token, 0);
  ASSERT_TRUE(started);
  EXPECT_EQ("7", test::Format(*started));
  EXPECT_NE(0, process.RunDatabaseMethod(kDatabaseMethodOnExit));  // its error is answered
  EXPECT_EQ(0, process.GetLanguageContext()->GetError());            // and not left behind
  EXPECT_EQ(0, process.RunDatabaseMethod(2));                        // not defined: nothing runs
  EXPECT_EQ(0, process.RunDatabaseMethod(17));
  EXPECT_STREQ("onStartup", DatabaseMethodName(kDatabaseMethodOnStartup));
  EXPECT_STREQ("onExit", DatabaseMethodName(kDatabaseMethodOnExit));
  EXPECT_STREQ("", DatabaseMethodName(0));
}

}  // namespace
}  // namespace q7
