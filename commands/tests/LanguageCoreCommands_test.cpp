// The commands on the language itself run from methods through the program's catalogue.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using LanguageCoreCommands = CommandsTest;
using LegacyLanguageCoreCommands = LegacyCommandsTest;

TEST_F(LanguageCoreCommands, ParametersKindsAndConstants) {
  fDatabase->Add("Count", {"$0:=#259"});
  ASSERT_EQ(Run({"n0:=@Count", "n3:=@Count(1;\"a\";2)", "u0:=#82", "u1:=#82(nothing)", "x:=1", "u2:=#82(x)",
                 "t:=#214", "f:=#215", "k:=#1509(#1517)", "k2:=#1509(\"a\")", "k3:=#295(x)", "p:=->x",
                 "k4:=#295(p)", "nilp:=#315(p)", "var:=#294(p)"}),
            0);
  EXPECT_EQ(Text("n0"), "0");
  EXPECT_EQ(Text("n3"), "3");
  EXPECT_EQ(Text("u0"), "True");  // no argument counts as undefined
  EXPECT_EQ(Text("u1"), "True");
  EXPECT_EQ(Text("u2"), "False");
  EXPECT_EQ(Text("t"), "True");
  EXPECT_EQ(Text("f"), "False");
  EXPECT_EQ(Text("k"), "255");  // null
  EXPECT_EQ(Text("k2"), "2");   // Unicode text answers the text kind
  EXPECT_EQ(Text("k3"), "9");
  EXPECT_EQ(Text("k4"), "23");  // the pointer answers its first form
  EXPECT_EQ(Text("nilp"), "False");
  EXPECT_EQ(Text("var"), "True");
}

TEST_F(LanguageCoreCommands, ChoosingAValue) {
  struct Case {
    const char* fLine;
    const char* fExpected;
  };
  const Case cases[] = {
      {"r:=#955(0;\"a\";\"b\";\"c\")", "a"}, {"r:=#955(2;\"a\";\"b\";\"c\")", "c"},
      {"r:=#955(3;\"a\";\"b\";\"c\")", ""},   // past the last value: empty of the first's kind
      {"r:=#955(-1;\"a\";\"b\")", ""},        {"r:=#955(#214;\"a\";\"b\")", "a"},
      {"r:=#955(#215;\"a\";\"b\")", "b"},     {"r:=#955(5;7;8)", "0"},
      {"v:=\"w\"", ""},
  };
  for (const Case& c : cases) {
    if (std::string(c.fLine).rfind("r:=", 0) != 0) continue;
    ASSERT_EQ(Run({c.fLine}), 0) << c.fLine;
    EXPECT_EQ(Text("r"), c.fExpected) << c.fLine;
  }
  // A variable as the chosen value is read.
  ASSERT_EQ(Run({"v:=\"w\"", "r:=#955(1;\"a\";v)"}), 0);
  EXPECT_EQ(Text("r"), "w");
}

TEST_F(LanguageCoreCommands, CommandNames) {
  // Command 1 is public, 1520 private (empty name, thread-safe, with its theme), 0 and a
  // number past the catalogue are no commands, and numbers between commands are empty slots.
  ASSERT_EQ(Run({"a:=#538(1;s1;t1)", "ok1:=OK", "b:=#538(1520;s2;t2)", "ok2:=OK", "c:=#538(0)", "ok3:=OK",
                 "d:=#538(99999)", "ok4:=OK"}),
            0);
  EXPECT_EQ(Text("a"), "Sum");
  EXPECT_EQ(Text("ok1"), "1");
  EXPECT_EQ(Text("b"), "");
  EXPECT_EQ(Text("s2"), "1");
  EXPECT_EQ(Text("t2"), "Theme 17");
  EXPECT_EQ(Text("ok2"), "1");
  EXPECT_EQ(Text("ok3"), "0");
  EXPECT_EQ(Text("ok4"), "0");
  sLONG unused = 0;
  for (sLONG n = 1; n < VLegacyLanguage::Get()->GetCommandCount() && !unused; ++n)
    if (VLegacyLanguage::Get()->GetCommand(n)->GetName().IsEmpty()) unused = n;
  ASSERT_NE(unused, 0);
  const std::string line = "e:=#538(" + std::to_string(unused) + ";s3;t3)";
  ASSERT_EQ(Run({line, "ok5:=OK"}), 0);
  EXPECT_EQ(Text("e"), "");
  EXPECT_EQ(Text("s3"), "0");
  EXPECT_EQ(Text("t3"), "");
  EXPECT_EQ(Text("ok5"), "1");
}

TEST_F(LanguageCoreCommands, DeclarationsOfVariablesAndParameterRanges) {
  ASSERT_EQ(Run({"#283(n;m)", "#284(s)", "#293(20;fs)", "#305(b)", "#1216(o)", "kn:=#295(n)", "km:=#295(m)",
                 "ks:=#295(s)", "kf:=#1509(fs)", "kb:=#295(b)", "ko:=#295(o)"}),
            0);
  EXPECT_EQ(Text("kn"), "9");
  EXPECT_EQ(Text("km"), "9");
  EXPECT_EQ(Text("ks"), "2");
  EXPECT_EQ(Text("kf"), "2");  // a string declared in the Unicode mode is Unicode text
  EXPECT_EQ(Text("kb"), "6");
  EXPECT_EQ(Text("ko"), "38");
  // ${2} declares the parameters from 2 to the count; with fewer it does nothing.
  fDatabase->Add("Kinds", {"#284(${2})", "$0:=0", "For($i;1;#259)", "$0:=$0*100+#295(${$i})", "End_for"});
  ASSERT_EQ(Run({"three:=@Kinds(1;2;3)", "one:=@Kinds(1)"}), 0);
  EXPECT_EQ(Text("three"), "90202");
  EXPECT_EQ(Text("one"), "9");
}

TEST_F(LegacyLanguageCoreCommands, StringDeclarationKeepsItsLength) {
  ASSERT_EQ(Run({"#293(20;fs)", "k:=#295(fs)", "fs:=\"abc\"", "#89(fs)", "k2:=#295(fs)"}), 0);
  EXPECT_EQ(Text("k"), "24");
  EXPECT_EQ(Text("k2"), "24");
  EXPECT_EQ(Text("fs"), "");
}

TEST_F(LanguageCoreCommands, ClearingAndResolving) {
  ASSERT_EQ(Run({"s:=\"abc\"", "#89(s)", "x:=5", "#89(x)", "#221(a;3)", "#221(b;2;2)", "#89(a)", "#89(b)",
                 "na:=#274(a)", "nb:=#274(b)", "<>ip:=1", "#221(<>arr;4)", "p:=->x", "#394(p;n1;i1;j1)",
                 "p:=-><>arr{3}", "#394(p;n2;i2;j2)", "$l:=2", "p:=->$l", "#394(p;n3;i3;j3)"}),
            0);
  EXPECT_EQ(Text("s"), "");
  EXPECT_EQ(Text("x"), "0");
  EXPECT_EQ(Text("na"), "0");
  EXPECT_EQ(Text("nb"), "0");
  EXPECT_EQ(Kind("b"), kCV_Array2D);
  EXPECT_EQ(Text("n1"), "x");
  EXPECT_EQ(Text("i1"), "-1");
  EXPECT_EQ(Text("n2"), "<>arr");
  EXPECT_EQ(Text("i2"), "3");
  EXPECT_EQ(Text("j2"), "-1");
  EXPECT_EQ(Text("n3"), "$l");
}

TEST_F(LanguageCoreCommands, PointersFromText) {
  ASSERT_EQ(Run({"x:=5", "p:=#304(\"x\")", "y:=p->", "#221(<>a;4)", "<>a{3}:=7", "q:=#304(\"-><>a{3}\")", "z:=q->",
                 "n1:=#315(#304(\"->a{\"))", "n2:=#315(#304(\"->[T]F\"))", "n3:=#315(#304(\"\"))"}),
            0);
  EXPECT_EQ(Text("y"), "5");
  EXPECT_EQ(Text("z"), "7");
  EXPECT_EQ(Text("n1"), "True");  // malformed
  EXPECT_EQ(Text("n2"), "True");  // fields wait for the database layer
  EXPECT_EQ(Text("n3"), "True");
}

TEST_F(LanguageCoreCommands, RunningAMethodAndACommandByName) {
  fDatabase->Add("Twice", {"$0:=$1*2"});
  ASSERT_EQ(Run({"#1007(\"Twice\";r;21)", "ok1:=OK", "#1007(\":C16\";len;\"hello\")", "ok2:=OK",
                 "#1007(\"Twice\";*;1)", "ok3:=OK"}),
            0);
  EXPECT_EQ(Text("r"), "42");
  EXPECT_EQ(Text("ok1"), "1");
  EXPECT_EQ(Text("len"), "5");
  EXPECT_EQ(Text("ok2"), "1");
  EXPECT_EQ(Text("ok3"), "1");
  // An unknown method fails: OK is 0.
  Run({"#1007(\"NoSuchMethod\";r)"});
  ASSERT_EQ(Run({"ok4:=OK"}), 0);
  EXPECT_EQ(Text("ok4"), "0");
}

TEST_F(LanguageCoreCommands, AbortStopsTheMethod) {
  EXPECT_NE(Run({"a:=1", "#156", "a:=2"}), 0);
  EXPECT_EQ(Text("a"), "1");
}

}  // namespace
}  // namespace q7::test
