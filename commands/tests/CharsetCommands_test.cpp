// Text to and from BLOBs in character sets, compared with iconv's bytes.
#include <cstdio>
#include <string>

#include "CommandsTestSupport.h"
#include "commands/CharsetCommands.h"

namespace q7::test {
namespace {

using CharsetCommands = CommandsTest;

TEST_F(CharsetCommands, TextToAndFromBLOBsGivesIconvsBytes) {
  const std::string text = "Caf\u00e9 \u20ac5 \u2018quoted\u2019 \u0153uvre";
  struct Case {
    const char* fOurs;
    const char* fIconv;
  };
  const Case cases[] = {{"UTF-8", "UTF-8"}, {"windows-1252", "WINDOWS-1252"}, {"UTF-16BE", "UTF-16BE"},
                        {"UTF-16LE", "UTF-16LE"}};
  for (const Case& c : cases) {
    const std::string expected = Iconv(text, c.fIconv);
    ASSERT_FALSE(expected.empty()) << c.fIconv;
    ASSERT_EQ(Run({"t:=\"" + text + "\"", std::string("#1011(t;\"") + c.fOurs + "\";b)", "ok:=OK"}), 0);
    EXPECT_EQ(Text("ok"), "1") << c.fOurs;
    EXPECT_EQ(Bytes("b"), expected) << c.fOurs;
    // And back from iconv's bytes.
    SetBlob("b", expected);
    ASSERT_EQ(Run({std::string("r:=#1012(b;\"") + c.fOurs + "\")", "ok:=OK"}), 0);
    EXPECT_EQ(Text("r"), text) << c.fOurs;
    EXPECT_EQ(Text("ok"), "1") << c.fOurs;
  }
  // UTF-16 with a byte-order mark (iconv writes one for "UTF-16", in the machine's order):
  // the mark names the order, whichever UTF-16 set is asked.
  SetBlob("b", Iconv(text, "UTF-16"));
  ASSERT_EQ(Run({"r:=#1012(b;\"UTF-16BE\")"}), 0);
  EXPECT_EQ(Text("r"), text);
  const std::string swapped = Iconv(text, "UTF-16BE");
  SetBlob("b", std::string("\xFE\xFF", 2) + swapped);
  ASSERT_EQ(Run({"r:=#1012(b;\"UTF-16LE\")"}), 0);
  EXPECT_EQ(Text("r"), text);
}

TEST_F(CharsetCommands, EmptyTextsAndUnknownSets) {
  ASSERT_EQ(Run({"#1011(\"\";\"UTF-8\";b)", "ok:=OK"}), 0);
  EXPECT_EQ(Text("ok"), "0");
  EXPECT_EQ(Bytes("b"), "");
  EXPECT_EQ(Run({"#1011(\"x\";\"no-such-set\";b)"}), -10512);
  SetBlob("b", "abc");
  EXPECT_EQ(Run({"r:=#1012(b;\"no-such-set\")"}), -10512);
}

TEST_F(CharsetCommands, MemoryIsCopiedOnlyFromBlocksHandedOut) {
  static const char kBlock[] = "handed-out bytes";
  RegisterTextMemoryBlock(kBlock, sizeof kBlock - 1);
  char designation[64];
  std::snprintf(designation, sizeof designation, "0x%llx:6", static_cast<unsigned long long>(uintptr_t(kBlock)));
  ASSERT_EQ(Run({std::string("#1011(\"") + designation + "\";\"com.q7.memory_address\";b)", "ok:=OK"}), 0);
  EXPECT_EQ(Bytes("b"), "handed");
  EXPECT_EQ(Text("ok"), "0");
  // Past the block's end, and an address of no block, copy nothing.
  std::snprintf(designation, sizeof designation, "%llu:17", static_cast<unsigned long long>(uintptr_t(kBlock)));
  SetBlob("b", "");
  ASSERT_EQ(Run({std::string("#1011(\"") + designation + "\";\"com.q7.memory_address\";b)"}), 0);
  EXPECT_EQ(Bytes("b"), "");
  const int local = 0;
  std::snprintf(designation, sizeof designation, "%llu:4", static_cast<unsigned long long>(uintptr_t(&local)));
  ASSERT_EQ(Run({std::string("#1011(\"") + designation + "\";\"com.q7.memory_address\";b)"}), 0);
  EXPECT_EQ(Bytes("b"), "");
  ASSERT_EQ(Run({"#1011(\"12:x\";\"com.q7.memory_address\";b)"}), 0);
  EXPECT_EQ(Bytes("b"), "");
  UnregisterTextMemoryBlock(kBlock);
}

}  // namespace
}  // namespace q7::test
