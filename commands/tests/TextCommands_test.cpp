// The text commands run from methods through the program's catalogue.
#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using TextCommands = CommandsTest;
using LegacyTextCommands = LegacyCommandsTest;

TEST_F(TextCommands, LengthCountsUTF16Units) {
  ASSERT_EQ(Run({"a:=#16(\"hello\")", "b:=#16(\"\")", "c:=#16(\"\u00e9t\u00e9\")", "d:=#16(\"\U0001D11E\")",
                 "s:=\"abc\"", "e:=#16(s)"}),
            0);
  EXPECT_EQ(Text("a"), "5");
  EXPECT_EQ(Text("b"), "0");
  EXPECT_EQ(Text("c"), "3");
  EXPECT_EQ(Text("d"), "2");  // one character outside the basic plane: two units
  EXPECT_EQ(Text("e"), "3");
}

TEST_F(LegacyTextCommands, LengthCountsLegacyBytes) {
  ASSERT_EQ(Run({"a:=#16(\"hello\")", "c:=#16(\"\u00e9t\u00e9\")"}), 0);
  EXPECT_EQ(Text("a"), "5");
  EXPECT_EQ(Text("c"), "3");  // one byte each in the Mac code page
}

}  // namespace
}  // namespace q7::test
