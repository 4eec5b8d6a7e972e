// The array commands run from methods through the program's catalogue.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using ArrayCommands = CommandsTest;
using LegacyArrayCommands = LegacyCommandsTest;

TEST_F(ArrayCommands, EachCreatingCommandMakesItsKindOfArray) {
  struct Case {
    const char* fLine;
    uint8_t fKind;
  };
  const Case cases[] = {
      {"#219(a;3)", kCV_ArrayReal},     {"#220(a;3)", kCV_ArrayShort},   {"#221(a;3)", kCV_ArrayLong},
      {"#222(a;3)", kCV_ArrayUnicode},  {"#223(a;3)", kCV_ArrayBoolean}, {"#224(a;3)", kCV_ArrayDate},
      {"#279(a;3)", kCV_ArrayPicture},  {"#280(a;3)", kCV_ArrayPointer}, {"#1221(a;3)", kCV_ArrayObject},
      {"#1222(a;3)", kCV_ArrayBlob},    {"#1223(a;3)", kCV_ArrayTime},   {"#218(12;a;3)", kCV_ArrayUnicode},
  };
  for (const Case& c : cases) {
    // Each command also redefines an array of another kind.
    EXPECT_EQ(Run({c.fLine, "n:=#274(a)"}), 0) << c.fLine;
    EXPECT_EQ(Kind("a"), c.fKind) << c.fLine;
    EXPECT_EQ(Text("n"), "3") << c.fLine;
  }
}

}  // namespace
}  // namespace q7::test
