// The error handling and assertion commands run from methods through the program's
// catalogue.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using ErrorCommands = CommandsTest;
using LegacyErrorCommands = LegacyCommandsTest;

class ErrorMethodCommands : public CommandsTest {
 protected:
  ErrorMethodCommands() {
    // The error method records each error of the stack as "code component text;".
    fDatabase->Add("Catch", {"#1015($codes;$comps;$texts)", "n:=#274($codes)", "For($i;1;#274($codes))",
                             "log:=log+#10($codes{$i})+\" \"+$comps{$i}+\" \"+$texts{$i}+\";\"", "End_for"});
  }
};

TEST_F(ErrorMethodCommands, TheErrorMethodCatchesAThrownErrorAndTheMethodGoesOn) {
  ASSERT_EQ(Run({"log:=\"\"", "#155(\"Catch\")", "m:=#704", "#1520(42;\"my failure\")", "after:=1"}), 0);
  EXPECT_EQ(Text("m"), "Catch");
  EXPECT_EQ(Text("log"), "42 host my failure;");
  EXPECT_EQ(Text("after"), "1");
  // An empty name uninstalls it: the next error stops the method.
  EXPECT_NE(Run({"#155(\"\")", "m:=#704", "#1520(7)", "after:=2"}), 0);
  EXPECT_EQ(Text("m"), "");
  EXPECT_EQ(Text("after"), "1");
}

TEST_F(ErrorMethodCommands, AFailedAssertionGivesItsSourceOrItsText) {
  ASSERT_EQ(Run({"log:=\"\"", "#155(\"Catch\")", "x:=1", "#1129(x=2)", "#1129(x=1)", "#1129(#215;\"said\")"}), 0);
  EXPECT_EQ(Text("log"), "-10518 Q7RT Assert failed: x=2;-10518 Q7RT Assert failed: said;");
}

TEST_F(ErrorMethodCommands, AssertionsSwitchedOff) {
  ASSERT_EQ(Run({"log:=\"\"", "#155(\"Catch\")", "#1131(#215;*)", "e:=#1130", "#1129(#215)", "a:=#1132(#215)", "#1131(#214)",
                 "e2:=#1130", "x:=1", "b:=#1132(x=3)"}),
            0);
  EXPECT_EQ(Text("e"), "False");
  EXPECT_EQ(Text("a"), "False");
  EXPECT_EQ(Text("e2"), "True");
  EXPECT_EQ(Text("log"), "-10518 Q7RT Assert failed: x=3;");  // only the last, while switched on
}

TEST_F(ErrorCommands, ThrowingOutsideAnErrorMethodWithoutArgumentDoesNothing) {
  EXPECT_EQ(Run({"#1520", "a:=1"}), 0);
  EXPECT_EQ(Text("a"), "1");
}

TEST_F(ErrorCommands, TheStackOfNoErrorIsEmpty) {
  ASSERT_EQ(Run({"#1015(c;k;t)", "n:=#274(c)"}), 0);
  EXPECT_EQ(Text("n"), "0");
  EXPECT_EQ(Kind("c"), kCV_ArrayLong);
  EXPECT_EQ(Kind("t"), kCV_ArrayUnicode);
}

TEST_F(LegacyErrorCommands, ThrowingDoesNothingInTheLegacyMode) {
  EXPECT_EQ(Run({"#1520(42;\"x\")", "a:=1"}), 0);
  EXPECT_EQ(Text("a"), "1");
}

}  // namespace
}  // namespace q7::test
