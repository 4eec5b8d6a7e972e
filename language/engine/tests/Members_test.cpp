#include "InterpreterTestSupport.h"

namespace q7::test {
namespace {

using Members = InterpreterTest;

TEST_F(Members, CollectionsReadGrowAndReportTheirErrors) {
  EXPECT_EQ(Run({"c:=#3", "c[2]:=\"c\"", "c[0]:=\"a\"", "n:=c.length", "first:=c[0]", "mid:=c[1]=#8"}), 0);
  EXPECT_EQ(ProcessText("n"), "3");
  EXPECT_EQ(ProcessText("first"), "a");
  // Growing by assignment past the end fills with nulls.
  EXPECT_EQ(Run({"c[5]:=1", "n:=c.length"}), 0);
  EXPECT_EQ(ProcessText("n"), "6");
  struct { const char* line; sWORD err; } cases[] = {
      {"v:=c[6]", -10713},   {"v:=c[-1]", -10712},   {"v:=c.size", -10715},
      {"c.length:=2", -10711}, {"c[\"a\"]:=1", -10709}, {"c[-1]:=1", -10712},
      {"c[0]", 37},          {"c[0](1)", -10716},    {"t:=\"x\"", 0},
      {"v:=t.a", -10716},    {"c[0]{1}:=1", -10726},
  };
  for (auto& k : cases) EXPECT_EQ(Run({k.line}), k.err) << k.line;
}

TEST_F(Members, ObjectsAreSharedAndUndefinedLeavesAPropertyAlone) {
  EXPECT_EQ(Run({"o:=#4", "o2:=o", "o.a:=1", "o2.b:=\"x\"", "a:=o2.a", "b:=o[\"b\"]", "o.a:=@Nothing"}),
            kErrQ7_MethodNotFound);
  EXPECT_EQ(ProcessText("a"), "1");
  EXPECT_EQ(ProcessText("b"), "x");
  fServices.fMethods["Nothing"] = MakeMethod({});
  EXPECT_EQ(Run({"o.a:=@Nothing", "a:=o.a"}), 0);
  EXPECT_EQ(ProcessText("a"), "1");
  // Nested paths are followed; a missing level is an error.
  EXPECT_EQ(Run({"o.inner:=#4", "o.inner.list:=#3", "o.inner.list[1]:=5", "v:=o.inner.list[1]"}), 0);
  EXPECT_EQ(ProcessText("v"), "5");
  EXPECT_EQ(Run({"o.none.x:=1"}), -10716);
  EXPECT_EQ(Run({"o[1]:=1"}), -10706);
}

TEST_F(Members, PointerHeldInAMemberNamesTheTarget) {
  EXPECT_EQ(Run({"o:=#4", "x:=1", "o.p:=->x", "o.p->:=9"}), 0);
  EXPECT_EQ(ProcessText("x"), "9");
  EXPECT_EQ(Run({"v:=o.p->"}), 0);
  EXPECT_EQ(ProcessText("v"), "9");
}

}  // namespace
}  // namespace q7::test
