// Language processes sharing the main thread: a cooperative process running a long loop
// lets the others have their turn between statements once its time slice is used, and
// takes an abort request made from outside between two statements.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "InterpreterTestSupport.h"
#include "TokenDatabase.h"
#include "app/tests/ProcessTestSupport.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"

namespace q7::test {
namespace {

// Iterations of the long loops: a few million statements, which outlast many 16 ms time
// slices. A loop ends early only when what it waits for happens meanwhile.
constexpr const char* kLoopEnd = "3000000";

// The running database: each process gets a language context of the root.
class LanguageApplication : public IQ7DatabaseApplication {
 public:
  LanguageApplication(TokenDatabase* database, VDBLanguageRoot* root) : fDatabase(database), fRoot(root) {}
  IQ7Database* GetDatabase() override { return fDatabase; }
  bool CreateBaseContext(VQ7TaskConcrete*, const vkit::VUUID&, vkit::uLONG) override { return true; }
  bool InitLanguageContexts(VQ7TaskConcrete* process) override {
    vkit::VRefPtr<VDBLanguageContext> context = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    if (!context) return false;
    process->SetLanguageContext(context.Get());
    return true;
  }
  vkit::sWORD GetLastResourceFile() override { return -1; }

 private:
  TokenDatabase* fDatabase;
  VDBLanguageRoot* fRoot;
};

// What a process's method left: its error and the process variables asked for.
struct Outcome {
  bool fDone = false;
  sWORD fError = 0;
  std::map<std::string, std::string> fValues;
};

class CooperativeTurns : public q7test::ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    const std::string end = kLoopEnd;
    // A loops until B has run, and records whether it had when the loop ended.
    fDatabase->Add("A", {"<>started:=1", "i:=0", "While((i<" + end + ")&(<>b=0))", "i:=i+1", "End_while",
                         "sawB:=<>b"});
    fDatabase->Add("B", {"<>b:=1"});
    fDatabase->Add("Long", {"<>started:=1", "i:=0", "While(i<" + end + ")", "i:=i+1", "End_while", "finished:=1"});
    // The same with For loops whose bodies are compiled statements only.
    fDatabase->Add("AFor", {"<>started:=1", "i:=0", "sawB:=0", "For($k;1;" + end + ")", "i:=i+1", "sawB:=<>b",
                            "End_for"});
    fDatabase->Add("LongFor", {"<>started:=1", "i:=0", "For($k;1;" + end + ")", "i:=i+1", "End_for", "finished:=1"});
    // A small recursive method of numbers (which runs in the compact loop) far too long to
    // end while the test runs.
    fDatabase->Add("Fib", {"If($1<2)", "$0:=$1", "Else", "$0:=@Fib($1-1)+@Fib($1-2)", "End_if"});
    fDatabase->Add("LongFib", {"<>started:=1", "i:=0", "r:=@Fib(35)", "finished:=1"});
    fRoot = vkit::AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
    fLanguageApp = vkit::AdoptRef(new LanguageApplication(fDatabase.Get(), fRoot.Get()));
    IQ7DatabaseApplication::SetRunning(fLanguageApp.Get());
    fObserver = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    SetInterprocess("b", 0);
    SetInterprocess("started", 0);
  }

  void SetInterprocess(const char* name, sLONG value) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    champvar v;
    BuildEmptyCV(kCV_Long, 0, v);
    v.SetLong(value);
    fObserver->SetVariable(kScopeInterprocess, token, 0, v, kAssignHandOver | kAssignConvert);
  }

  // A cooperative process running the method; the outcome is filled when it ends.
  void ExpectAnAbortStopsTheLoopOf(const char* method);

  vkit::sLONG Launch(const char* method, Outcome& out, std::vector<std::string> names = {}) {
    return NewQ7Task(
        [method, &out, names](VQ7TaskConcrete* p, vkit::IRefCountable*) -> sWORD {
          vkit::VRefPtr<IQ7LanguageContext> held = p->RetainLanguageContext();
          auto* context = static_cast<VDBLanguageContext*>(held.Get());
          champvar result[1];
          BuildEmptyCV(kCV_Undefined, 0, result[0]);
          out.fError = context->ExecuteRunnableProjectMethod(vkit::VString(method), 0, result);
          effcv(result[0]);
          for (const std::string& name : names) out.fValues[name] = Value(context, kScopeProcess, name.c_str());
          out.fDone = true;
          return 0;
        },
        0, vkit::VString(method), kTaskType_NewProcess, kStartFlag_LanguageContexts, nullptr);
  }

  static std::string Value(VDBLanguageContext* context, uint8_t scope, const char* name) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    const champvar* v = context->GetVariableValue(scope, token, 0);
    return v ? Format(*v) : "<undefined>";
  }
  std::string Interprocess(const char* name) { return Value(fObserver.Get(), kScopeInterprocess, name); }

  vkit::VRefPtr<TokenDatabase> fDatabase = vkit::AdoptRef(new TokenDatabase);
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  vkit::VRefPtr<LanguageApplication> fLanguageApp;
  vkit::VRefPtr<VDBLanguageContext> fObserver;
};

TEST_F(CooperativeTurns, ALongLoopLetsTheOtherProcessRunBeforeItEnds) {
  Outcome a, b;
  ASSERT_GT(Launch("A", a, {"sawB", "i"}), 0);
  // The main task has its turn back once A yields, A being in its loop by then: B starts
  // only now. (Bounded: a loop that never yielded would still end, after all its iterations.)
  ASSERT_TRUE(RunUntil([&] { return a.fDone || Interprocess("started") == "1"; }, 60000));
  ASSERT_FALSE(a.fDone);
  ASSERT_GT(Launch("B", b), 0);
  ASSERT_TRUE(RunUntil([&] { return a.fDone && b.fDone; }, 60000));
  EXPECT_EQ(a.fError, 0);
  EXPECT_EQ(b.fError, 0);
  EXPECT_EQ(a.fValues["sawB"], "1");  // B had its turn while A was looping
  EXPECT_LT(std::stod(a.fValues["i"]), std::stod(kLoopEnd));
  EXPECT_GT(std::stod(a.fValues["i"]), 0);
}

// Starts the method's loop in a process, asks the process to abort while the loop runs,
// and checks that it stopped between two statements.
void CooperativeTurns::ExpectAnAbortStopsTheLoopOf(const char* method) {
  Outcome run;
  const vkit::sLONG n = Launch(method, run, {"i", "finished"});
  ASSERT_GT(n, 0);
  // The main task gets its turn back only when the loop yields: the loop is running then.
  ASSERT_TRUE(RunUntil([&] { return run.fDone || Interprocess("started") == "1"; }, 60000));
  ASSERT_FALSE(run.fDone);
  vkit::VRefPtr<VQ7TaskConcrete> process = GetQ7Task(n);
  ASSERT_TRUE(process);
  process->Abort();
  ASSERT_TRUE(RunUntil([&] { return run.fDone; }, 60000));
  EXPECT_EQ(run.fError, kErrQ7_Aborted);
  EXPECT_EQ(run.fValues["finished"], "<undefined>");
  EXPECT_LT(std::stod(run.fValues["i"]), std::stod(kLoopEnd));
}

TEST_F(CooperativeTurns, AnAbortRequestStopsALoopBetweenStatements) { ExpectAnAbortStopsTheLoopOf("Long"); }

TEST_F(CooperativeTurns, ACompiledForLoopTakesTurnsAndAborts) {
  // The other process has its turn while the loop runs: the loop sees what it wrote.
  Outcome a, b;
  ASSERT_GT(Launch("AFor", a, {"sawB", "i"}), 0);
  ASSERT_TRUE(RunUntil([&] { return a.fDone || Interprocess("started") == "1"; }, 60000));
  ASSERT_FALSE(a.fDone);
  ASSERT_GT(Launch("B", b), 0);
  ASSERT_TRUE(RunUntil([&] { return a.fDone && b.fDone; }, 60000));
  EXPECT_EQ(a.fError, 0);
  EXPECT_EQ(a.fValues["sawB"], "1");
  EXPECT_EQ(a.fValues["i"], kLoopEnd);

  // An abort request stops it between two statements.
  SetInterprocess("started", 0);
  ExpectAnAbortStopsTheLoopOf("LongFor");
}

// The main task has its turns while the calls go on (the compact loop's task check calls
// out), and an abort request stops them all.
TEST_F(CooperativeTurns, SmallRecursiveMethodsTakeTurnsAndAbort) { ExpectAnAbortStopsTheLoopOf("LongFib"); }

}  // namespace
}  // namespace q7::test
