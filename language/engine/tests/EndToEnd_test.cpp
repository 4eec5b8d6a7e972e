// One path from the database to the statement loop and back, with no interpreter or
// services double: a combining root and its process context, project methods built as
// token lines, commands through the catalogue's jump tables, the error method.
#include "EndToEndTestSupport.h"

namespace q7::test {
namespace {

TEST_F(EndToEnd, ProjectMethodsCallEachOtherAndCommandsRunThroughTheJumpTable) {
  auto context = NewContext();
  ASSERT_TRUE(context);
  EXPECT_EQ(Run(context.Get(), "Main"), 0);
  EXPECT_EQ(Text(context.Get(), "r"), "80");
  EXPECT_EQ(Text(context.Get(), "f"), "720");
  EXPECT_EQ(Text(context.Get(), "n"), "5");
  EXPECT_EQ(Text(context.Get(), "a"), "2.5");
  // Every call's frame of locals is gone again.
  EXPECT_EQ(context->GetContext_interpreted()->GetCallDepth(), 0u);
}

TEST_F(EndToEnd, ErrorsInsideCalledMethodsReachTheErrorMethodOrStopTheCallers) {
  auto context = NewContext();
  // Without an error method the failing command ends the callee and its caller.
  EXPECT_EQ(Run(context.Get(), "CallsFails"), kErrNegativeRoot);
  EXPECT_EQ(Text(context.Get(), "after"), "<undefined>");
  EXPECT_EQ(Text(context.Get(), "caller"), "<undefined>");
  EXPECT_TRUE(fDatabase->fErrorCodes.empty());
  EXPECT_EQ(GetErrorQ7FromErrorContext(context->GetCopiedErrors()), kErrNegativeRoot);

  // With one, it runs once for the error and both methods go on.
  context->SetError(0);
  context->SetOnErrorCallback(vkit::VString("OnErr"));
  EXPECT_EQ(Run(context.Get(), "CallsFails"), 0);
  EXPECT_EQ(fDatabase->fErrorCodes, std::vector<sWORD>{kErrNegativeRoot});
  EXPECT_EQ(Text(context.Get(), "handled"), "1");
  EXPECT_EQ(Text(context.Get(), "after"), "1");
  EXPECT_EQ(Text(context.Get(), "caller"), "1");
  EXPECT_TRUE(context->IsOnErrorCallbackEnabled());  // installed again after it ran

  // An unknown method is an error of the call, and goes the same way.
  EXPECT_EQ(Run(context.Get(), "CallsMissing"), 0);
  EXPECT_EQ(fDatabase->fErrorCodes.back(), kErrQ7_MethodNotFound);
  EXPECT_EQ(Text(context.Get(), "handled"), "1");
  EXPECT_EQ(Text(context.Get(), "caller"), "1");
  // Examined errors leave the task's stack: none comes back at the next command.
  EXPECT_TRUE(vkit::VErrorTaskContext::GetCurrent()->GetLastContext()->IsEmpty());
}

// The error dialog: the user goes on, or aborts the process.
struct Presenter : IErrorPresenter {
  bool fAbort = false;
  std::vector<sWORD> fShown;
  void DisplayErrors(VDBLanguageContext* context) override {
    fShown.push_back(GetErrorQ7FromErrorContext(vkit::VErrorTaskContext::GetCurrent()->GetLastContext()));
    if (fAbort) context->Abort(false);
  }
};

TEST_F(EndToEnd, WithoutErrorMethodTheErrorDialogDecidesOnce) {
  Presenter presenter;
  SetErrorPresenter(&presenter);
  auto context = NewContext();
  // Going on: each error is shown once, and the methods continue after it.
  EXPECT_EQ(Run(context.Get(), "CallsMissing"), 0);
  EXPECT_EQ(Run(context.Get(), "CallsFails"), 0);
  EXPECT_EQ(presenter.fShown, (std::vector<sWORD>{kErrQ7_MethodNotFound, kErrNegativeRoot}));
  EXPECT_EQ(Text(context.Get(), "after"), "1");
  EXPECT_EQ(Text(context.Get(), "caller"), "1");
  // Aborting: the callee and its caller stop with -1000.
  presenter.fAbort = true;
  auto other = NewContext();
  EXPECT_EQ(Run(other.Get(), "CallsFails"), kErrQ7_Aborted);
  EXPECT_EQ(Text(other.Get(), "after"), "<undefined>");
  EXPECT_EQ(Text(other.Get(), "caller"), "<undefined>");
  EXPECT_TRUE(other->IsAborting());
  SetErrorPresenter(nullptr);
}

TEST_F(EndToEnd, CallSitesKeepTheMethodFoundUntilTheMethodsChange) {
  auto context = NewContext();
  ASSERT_EQ(Run(context.Get(), "Main"), 0);
  // Each compiled call found its method once: running again looks up only "Main".
  const int lookups = fDatabase->fLookups;
  ASSERT_EQ(Run(context.Get(), "Main"), 0);
  EXPECT_EQ(fDatabase->fLookups, lookups + 1);
  EXPECT_EQ(Text(context.Get(), "f"), "720");  // Fact's recursive site as well

  // A method replaced: the sites find the new one.
  fDatabase->Add("Add", {"$0:=$1-$2"});
  ASSERT_EQ(Run(context.Get(), "Main"), 0);
  EXPECT_EQ(Text(context.Get(), "r"), "0");

  // A refused method is never kept: the refusal is reported at every call.
  fDatabase->Refuse("Add");
  for (int pass = 0; pass < 2; ++pass) {
    context->SetError(0);
    EXPECT_EQ(Run(context.Get(), "Main"), kErrQ7_NoRight) << pass;
  }

  // A database that keeps no stamp is asked at every call.
  fDatabase->SetStampKept(false);
  fDatabase->Add("Add", {"$0:=$1+$2"});
  context->SetError(0);
  ASSERT_EQ(Run(context.Get(), "Main"), 0);
  const int before = fDatabase->fLookups;
  ASSERT_EQ(Run(context.Get(), "Main"), 0);
  EXPECT_GT(fDatabase->fLookups, before + 5);
  EXPECT_EQ(Text(context.Get(), "r"), "80");
}

TEST_F(EndToEnd, ErrorsInMethodsCalledAgainFromCompiledLines) {
  // The third call (its site keeps the method by then) fails in the callee: without an
  // error method the callee and the loop stop there...
  auto context = NewContext();
  EXPECT_EQ(Run(context.Get(), "RootsInLoop"), kErrNegativeRoot);
  EXPECT_EQ(Text(context.Get(), "n"), "2");
  EXPECT_EQ(Text(context.Get(), "rooted"), "2");
  EXPECT_EQ(context->GetContext_interpreted()->GetCallDepth(), 0u);
  // ...with one, it runs once and both go on.
  context->SetError(0);
  context->SetOnErrorCallback(vkit::VString("OnErr"));
  EXPECT_EQ(Run(context.Get(), "RootsInLoop"), 0);
  EXPECT_EQ(Text(context.Get(), "n"), "3");
  EXPECT_EQ(Text(context.Get(), "rooted"), "3");
  EXPECT_EQ(fDatabase->fErrorCodes, std::vector<sWORD>{kErrNegativeRoot});
}

// Small methods of numbers run from their compact form once their call sites keep them
// (from the second pass of a loop on): each pass must give what the first gave.
// Small methods of numbers run from their compact form once their call sites keep them
// (from the second pass of a loop on): each pass must give what the first gave.
TEST_F(EndToEnd, SmallMethodsOfNumbersGiveWhatTheirFirstRunGave) {
  fDatabase->Add("Twice", {"If($1<1)", "$0:=0", "Else", "$0:=@Twice($1-1)+2", "End_if"});
  // Safe's error is handled by the error method and leaves its result 0.
  fDatabase->Add("Safe", {"$0:=0", "$0:=#2($1)"});
  fDatabase->Add("Down", {"If($1<1)", "$0:=@Safe(0-1)", "Else", "$0:=@Down($1-1)+1", "End_if"});
  fDatabase->Add("Passes", {"same:=0", "For($i;1;3)", "t:=@Twice(5)", "d:=@Down(3)", "If($i=1)", "t1:=t", "d1:=d",
                            "End_if", "If((t=t1)&(d=d1))", "same:=same+1", "End_if", "End_for"});
  auto context = NewContext();
  context->SetOnErrorCallback(vkit::VString("OnErr"));
  ASSERT_EQ(Run(context.Get(), "Passes"), 0);
  // Safe's error reaches the error method at every pass, and every caller goes on.
  EXPECT_EQ(fDatabase->fErrorCodes, std::vector<sWORD>(3, kErrNegativeRoot));
  EXPECT_EQ(Text(context.Get(), "t1"), "10");
  EXPECT_EQ(Text(context.Get(), "d1"), "3");
  EXPECT_EQ(Text(context.Get(), "same"), "3");
  EXPECT_EQ(context->GetContext_interpreted()->GetCallDepth(), 0u);

  // A method edited in place between runs: its callers' sites run its new lines.
  fDatabase->Code("Twice")->SetLine(4, Tokenize("$0:=@Twice($1-1)+3"));
  ASSERT_EQ(Run(context.Get(), "Passes"), 0);
  EXPECT_EQ(Text(context.Get(), "t"), "15");
  EXPECT_EQ(Text(context.Get(), "same"), "3");
}

TEST_F(EndToEnd, RunawayRecursionFailsInsteadOfOverflowing) {
  auto context = NewContext();
  EXPECT_EQ(Run(context.Get(), "Recurse"), kErrQ7_StackFull);
  EXPECT_EQ(context->GetContext_interpreted()->GetCallDepth(), 0u);
}

TEST_F(EndToEnd, PreemptiveProcessesRefuseCommandsNotThreadSafe) {
  sWORD cooperative = 1, preemptive = 1;
  std::string lengthThere, afterThere;
  {
    auto context = NewContext();
    cooperative = Run(context.Get(), "Threads");
    EXPECT_EQ(Text(context.Get(), "p"), "7");
  }
  auto task = vkit::AdoptRef(new vkit::VTask("preemptive", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    auto context = NewContext();
    if (!context || !context->IsPreemptive()) return 0;
    preemptive = Run(context.Get(), "Threads");
    lengthThere = Text(context.Get(), "n");
    afterThere = Text(context.Get(), "after");
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(cooperative, 0);
  EXPECT_EQ(preemptive, kErrQ7_NotThreadSafe);
  EXPECT_EQ(lengthThere, "2");  // the thread-safe command before it ran
  EXPECT_EQ(afterThere, "<undefined>");
}

}  // namespace
}  // namespace q7::test
