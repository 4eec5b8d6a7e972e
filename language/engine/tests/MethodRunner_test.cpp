#include <gtest/gtest.h>

#include "language/engine/runner/IMethodRunnerDatabases.h"
#include "language/engine/runner/_q7MethodRunner.h"
#include "language/engine/tests/EngineTestSupport.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {
namespace {

using test::FakeDatabase;

// An application database (method 1) with two components (method 2 only in the second).
class Databases : public IMethodRunnerDatabases {
 public:
  Databases() {
    fApplication.fMethods[1] = [](const VQ7MethodRun& run) {
      // $0 := $1 * 2
      run.fParams[0].fKind = kCV_Long;
      run.fParams[0].SetLong(run.fParams[1].GetLong() * 2);
      return sWORD(run.fParamCount == 1 ? 0 : 99);
    };
    fSecond.fMethods[2] = [](const VQ7MethodRun&) { return sWORD(0); };
    SetMethodRunnerDatabases(this);
  }
  ~Databases() override { SetMethodRunnerDatabases(nullptr); }
  IQ7Database* GetApplicationDatabase() override { return &fApplication; }
  IQ7Database* GetDatabaseFromID(const vkit::VString& id) override {
    return id == vkit::VString("c1") ? &fFirst : id == vkit::VString("c2") ? &fSecond : nullptr;
  }
  sLONG GetComponentCount() override { return 2; }
  IQ7Database* GetNthComponent(sLONG n) override { return n == 1 ? &fFirst : &fSecond; }
  vkit::VString GetComponentID(sLONG n) override { return vkit::VString(n == 1 ? "c1" : "c2"); }
  VDBLanguageContext* GetProcessLanguageContext(IQ7Database* database) override {
    return database == &fApplication ? fProcess.fContext.Get() : nullptr;
  }

  FakeDatabase fApplication, fFirst, fSecond;
  test::Process fProcess{&fApplication};
};

TEST(MethodRunner, FindsMethodsInTheApplicationThenInComponents) {
  Databases databases;
  _q7MethodRunner runner;
  EXPECT_TRUE(runner.SetMethodName(vkit::VString("2")));
  ASSERT_TRUE(runner.GetDatabaseID());
  EXPECT_EQ(*runner.GetDatabaseID(), vkit::VString("c2"));
  EXPECT_TRUE(runner.SetMethodName(vkit::VString("1")));  // the application's: the ID goes
  EXPECT_FALSE(runner.GetDatabaseID());
  runner.SetDatabaseID(vkit::VString("c1"));
  EXPECT_FALSE(runner.SetMethodName(vkit::VString("2")));  // not in that component
  EXPECT_FALSE(runner.SetMethodName(vkit::VString("3")));
  EXPECT_FALSE(runner.SetDatabaseMethod(0));
  EXPECT_FALSE(runner.SetDatabaseMethod(4));  // not defined
}

TEST(MethodRunner, RunsWithTheListAndItsResult) {
  Databases databases;
  test::FakeInterpreter interpreter(&databases.fApplication);
  _q7MethodRunner runner;
  ASSERT_TRUE(runner.SetMethodName(vkit::VString("1")));
  VLanguageParameterList list(2, kCV_Long);
  list.SetLong(1, 21);
  EXPECT_TRUE(runner.ExecuteMethod(list));
  EXPECT_EQ(list.GetLong(0), 42);

  VLanguageParameterList wrongCount(3, kCV_Long);  // the body reports an error for two parameters
  EXPECT_FALSE(runner.ExecuteMethod(wrongCount));
  _q7MethodRunner missing;
  EXPECT_FALSE(missing.SetMethodName(vkit::VString("9")));
  EXPECT_FALSE(missing.ExecuteMethod(list));
}

}  // namespace
}  // namespace q7
