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

// A member path going on behind a pointer: through a variable holding the pointer, a
// parameter, and a member holding it; reads, writes, and collections grown through it.
TEST_F(Members, PathsGoOnBehindAPointer) {
  fServices.fMethods["SetA"] = MakeMethod({"$1->.a.b:=$2", "$0:=$1->.a.b+1"});
  ASSERT_EQ(Run({"o:=#4", "o.name:=\"n\"", "o.a:=#4", "o.a.b:=2", "c:=#3", "c[0]:=10", "p:=->o", "q:=->c",
                 "o.self:=->o", "o.list:=->c"}),
            0);
  struct { const char* line; const char* variable; const char* value; } cases[] = {
      // Reads: members and subscripts after the pointer sign, inside larger expressions too.
      {"v:=p->.name", "v", "n"},           {"v:=p->.a.b", "v", "2"},
      {"v:=p->[\"name\"]", "v", "n"},      {"v:=q->[0]+q->.length", "v", "11"},
      {"v:=1+p->.a.b", "v", "3"},          {"v:=p->.name[[1]]", "v", "n"},
      {"v:=1+o.self->.a.b", "v", "3"},     {"v:=o.self->.self->.name", "v", "n"},
      {"v:=(p)->.a.b*3", "v", "6"},        {"v:=#6(p)->.name", "v", "n"},
      // Writes reach the object itself, shared with every holder.
      {"p->.name:=\"m\"", "v", "n"},     {"v:=o.name", "v", "m"},
      {"p->.a.b:=5", "v", "m"},            {"v:=o.a.b", "v", "5"},
      {"o.self->.a.b:=6", "v", "5"},       {"v:=o.a.b", "v", "6"},
      {"o.self->[\"name\"]:=\"k\"", "v", "6"}, {"v:=o.name", "v", "k"},
      {"v:=@SetA(->o;8)", "v", "9"},       {"v:=o.a.b", "v", "8"},
      // Collections grow through the pointer, directly or from a member.
      {"q->[3]:=7", "v", "8"},             {"v:=c.length", "v", "4"},
      {"o.list->[5]:=1", "v", "4"},        {"v:=c.length", "v", "6"},
      {"v:=c[4]=#8", "v", "True"},         {"v:=c[3]", "v", "7"},
  };
  for (auto& k : cases) {
    EXPECT_EQ(Run({k.line}), 0) << k.line;
    EXPECT_EQ(ProcessText(k.variable), k.value) << k.line;
  }
  // A local object of the caller, reached through the pointer it passed.
  EXPECT_EQ(Run({"$o:=#4", "$o.a:=#4", "r:=@SetA(->$o;3)", "v:=$o.a.b"}), 0);
  EXPECT_EQ(ProcessText("r"), "4");
  EXPECT_EQ(ProcessText("v"), "3");
}

TEST_F(Members, APointerToSomethingElseThanAnObjectHasNoMembers) {
  champvar none;
  BuildEmptyCV(kCV_Object, 0, none);  // an object variable holding no object
  uint8_t token[256];
  VStringToTokenString(vkit::VString("empty"), token, 256);
  fContext.GetVariables(kScopeProcess, 0)->ReplaceValue(*fContext.GetCollator(), token, &none);
  ASSERT_EQ(Run({"t:=\"x\"", "pt:=->t", "pe:=->empty", "pu:=->nowhere", "o:=#4", "o.pt:=->t", "o.n:=1",
                 "o.self:=->o", "o.pn:=->o.n"}),
            -10717);
  struct { const char* line; sWORD err; } cases[] = {
      {"v:=pt->.a", -10716},     {"pt->.a:=1", -10716},      {"pt->[0]:=1", -10716},
      {"v:=pe->.a", -10701},     {"pe->.a:=1", -10701},      {"pu->.a:=1", -10716},
      {"o.pt->.a:=1", -10716},   {"o.pt->[0]:=1", -10716},   {"v:=1+o.pt->.a", -10716},
      {"o.self->.n(1):=1", -10716}, {"o.self->.n{1}:=1", -10726},
  };
  for (auto& k : cases) EXPECT_EQ(Run({k.line}), k.err) << k.line;
  // Nothing was written through them.
  EXPECT_EQ(ProcessText("t"), "x");
  EXPECT_EQ(Run({"v:=o.n"}), 0);
  EXPECT_EQ(ProcessText("v"), "1");
  EXPECT_EQ(ProcessText("nowhere"), "<undefined>");
}

}  // namespace
}  // namespace q7::test
