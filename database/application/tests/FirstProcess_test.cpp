// The first process: process 1 of the process layer over the open application database,
// where "On Startup" and "On Exit" run (the former skipped when the start-up parameters
// say so), and a database method's error raised as its "Q7RT" error with the method's name.
#include <gtest/gtest.h>

#include "database/CPseudoResContainer.h"
#include "app/processes/IQ7DatabaseApplication.h"
#include "app/processes/VQ7TaskManager.h"
#include <csignal>

#include "app/Q7QuitSignals.h"
#include "app/VQ7RestartRequest.h"
#include "database/application/FirstProcess.h"
#include "database/application/QuitDeadlines.h"
#include "database/application/StartupRun.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/security/VSecurityManager.h"
#include "database/language/tests/LanguageCatalogueSetup.h"
#include "database/tests/ResourceTestSupport.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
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
    // The first process serves until the quit: asked before, it goes straight to On Exit.
    RequestQuit();
    EXPECT_EQ(0, RunFirstProcess(db.Get()));
    ClearQuitRequest();
    // The interprocess variables outlive the process; a second one reads them.
    std::string started, ended;
    ASSERT_TRUE(RunInFirstProcess(db.Get(), [&](VDBLanguageContext* language) {
      started = Interprocess(language, "started");
      ended = Interprocess(language, "ended");
    }));
    EXPECT_EQ(c.fStarted, started) << c.fSkip;
    EXPECT_EQ(c.fEnded, ended) << c.fSkip;
  }
}

TEST_F(FirstProcess, ServesUntilSIGTERMThenRunsOnExit) {
  MakeStructure({"<>started:=1"}, {"<>ended:=<>started+1"});
  auto db = Open(false);
  ASSERT_TRUE(db);
  ASSERT_TRUE(InstallQuitSignals());
  ClearQuitRequest();
  // The signal only writes to the eventfd; the main loop's next turn posts the quit, and
  // the first process then leaves its serving for On Exit.
  const FirstProcessEnd end = ServeFirstProcess(db.Get(), [&](VDBLanguageContext* language) {
    RunDatabaseMethod(db.Get(), language, kDatabaseMethodOnStartup);
    EXPECT_FALSE(IsQuitRequested());
    raise(SIGTERM);
    ServeUntilQuit();
    RunDatabaseMethod(db.Get(), language, kDatabaseMethodOnExit);
  });
  EXPECT_EQ(FirstProcessEnd::Ended, end);
  EXPECT_TRUE(IsQuitRequested());
  EXPECT_FALSE(TakeQuitSignal());  // taken by the main loop
  std::string ended;
  ClearQuitRequest();
  ASSERT_TRUE(RunInFirstProcess(db.Get(), [&](VDBLanguageContext* language) { ended = Interprocess(language, "ended"); }));
  EXPECT_EQ("2", ended);
}

TEST_F(FirstProcess, ARestartReopensWithoutReadingTheCommandLineAgain) {
  MakeStructure({"<>runs:=1"}, {"<>ended:=1"});
  ASSERT_TRUE(InstallQuitSignals());
  int chosen = 0, opened = 0;
  StartupChoiceHooks hooks;
  hooks.fChoose = [&](const VJSONObject*, VString&) {
    ++chosen;
    auto* params = new VDatabaseStartupParameters;
    params->fStructureFile = VFilePath(VString((fFolder / "Shop.Q7B").c_str()));
    params->fDataFile = VFilePath(VString((fFolder / "Shop.Q7D").c_str()));
    return params;
  };
  hooks.fOpen = [&](VDatabaseStartupParameters* params) {
    // The first run asks a restart on the same files; each run is stopped by SIGTERM.
    if (++opened == 1) {
      VRefPtr<VValueBag> bag = AdoptRef(new VValueBag);
      params->SaveToBag(*bag);
      RequestRestart(*bag, VString("test"));
    }
    raise(SIGTERM);
    return VQ7Database_application_impl::Open(params, false);
  };
  SetStartupChoiceHooks(hooks);
  EXPECT_EQ(0, RunStartupDatabase(nullptr));
  SetStartupChoiceHooks({});
  EXPECT_EQ(1, chosen);
  EXPECT_EQ(2, opened);
  EXPECT_FALSE(RetainRestartRequest());
  ClearQuitRequest();
}

TEST(QuitDeadlines, AbortTheFirstProcessOnceThenGiveUp) {
  // Ticks since the quit began (the counter may wrap) and what the closing loop does.
  QuitDeadlines d(0xFFFFFF00u);
  struct Step {
    uint32_t fNow;
    QuitDeadlines::Step fWanted;
  } steps[] = {{0xFFFFFF00u, QuitDeadlines::Step::Wait},
               {0xFFFFFF00u + 600, QuitDeadlines::Step::Wait},
               {0xFFFFFF00u + 601, QuitDeadlines::Step::AbortFirstProcess},
               {0xFFFFFF00u + 700, QuitDeadlines::Step::Wait},  // aborted once only
               {0xFFFFFF00u + 780, QuitDeadlines::Step::Wait},
               {0xFFFFFF00u + 781, QuitDeadlines::Step::GiveUp}};
  for (const Step& s : steps) EXPECT_EQ(s.fWanted, d.At(s.fNow)) << s.fNow;
  // More time asked for: both deadlines start again from now.
  d.Restart(5000);
  EXPECT_EQ(QuitDeadlines::Step::Wait, d.At(5000 + 780));
  EXPECT_EQ(QuitDeadlines::Step::GiveUp, d.At(5000 + 781));
}

TEST_F(FirstProcess, IsAProcessOfTheProcessLayerWithTheDatabaseRunning) {
  MakeStructure({"started:=7"}, {"$0:=@NoSuchMethod"});
  auto db = Open(false);
  ASSERT_TRUE(db);
  sLONG number = 0;
  bool hasBase = false, hasEngine = false, sameContext = false, running = false, runsAsUser = false;
  sWORD startup = -1, exit = 0, undefined = -1, outside = -1, left = -1;
  std::string started;
  ASSERT_TRUE(RunInFirstProcess(db.Get(), [&](VDBLanguageContext* language) {
    VQ7TaskConcrete* process = GetCurrentQ7Task();
    ASSERT_TRUE(process);
    number = process->GetProcessNumber();
    hasBase = bool(process->RetainBaseContext());
    hasEngine = bool(process->RetainEngineContext());
    runsAsUser = process->GetLoginToken().Get() == static_cast<IRefCountable*>(db->GetLoginToken()) &&
                 db->GetLoginToken();
    sameContext = process->RetainLanguageContext().Get() == static_cast<IQ7LanguageContext*>(language);
    running = IQ7DatabaseApplication::RetainRunning() && IQ7DatabaseApplication::RetainRunning()->GetDatabase() ==
                                                              static_cast<IQ7Database*>(db.Get());
    startup = RunDatabaseMethod(db.Get(), language, kDatabaseMethodOnStartup);
    uint8_t token[256];
    VStringToTokenString(VString("started"), token, sizeof token);
    if (const champvar* v = language->GetVariableValue(kScopeProcess, token, 0)) started = test::Format(*v);
    exit = RunDatabaseMethod(db.Get(), language, kDatabaseMethodOnExit);  // its error is answered
    left = language->GetError();                                             // and not left behind
    undefined = RunDatabaseMethod(db.Get(), language, 2);                    // not defined: nothing runs
    outside = RunDatabaseMethod(db.Get(), language, 17);
  }));
  EXPECT_EQ(1, number);
  EXPECT_TRUE(hasBase && hasEngine && sameContext && running && runsAsUser);
  EXPECT_EQ(0, startup);
  EXPECT_EQ("7", started);
  EXPECT_NE(0, exit);
  EXPECT_EQ(0, left);
  EXPECT_EQ(0, undefined);
  EXPECT_EQ(0, outside);
  EXPECT_FALSE(IQ7DatabaseApplication::RetainRunning());  // only while its processes run

  // The error is raised as the "Q7RT" error of that number, naming the method.
  StErrorContextInstaller errors(false, true);
  ThrowDatabaseMethodError(kDatabaseMethodOnExit, exit);
  const VErrorBase* raised = errors.GetContext()->GetLastError();
  ASSERT_TRUE(raised);
  EXPECT_EQ(MakeErrorQ7(exit), raised->GetError());
  VString name;
  EXPECT_TRUE(raised->GetParameter(VString("method_name"), name));
  EXPECT_EQ("onExit", name.ToUTF8());
  EXPECT_STREQ("onStartup", DatabaseMethodName(kDatabaseMethodOnStartup));
  EXPECT_STREQ("", DatabaseMethodName(0));
}

}  // namespace
}  // namespace q7
