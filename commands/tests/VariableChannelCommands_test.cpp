// Send and receive variables over a channel set to a document, through the dispatcher:
// the channel records' golden bytes, a round trip of every value kind, and damaged or
// oversized records refused within the document's bounds.
#include <unistd.h>

#include <fstream>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += char(b);
  return out;
}

template <class Base>
class ChannelFixture : public Base {
 protected:
  ChannelFixture() : fPath(::testing::TempDir() + "channel_" + std::to_string(getpid()) + ".bin") {}
  ~ChannelFixture() override { std::remove(fPath.c_str()); }
  // Line setting the channel to the document: 12 empties it, 10 keeps it and reads from 0.
  std::string Channel(int number) const { return "#77(" + std::to_string(number) + ";\"" + fPath + "\")"; }
  std::string Read() const { return ReadFileBytes(fPath); }
  void Write(const std::string& bytes) const { std::ofstream(fPath, std::ios::binary) << bytes; }
  std::string fPath;
};

using VariableChannelCommands = ChannelFixture<CommandsTest>;
using LegacyVariableChannelCommands = ChannelFixture<LegacyCommandsTest>;

TEST_F(VariableChannelCommands, GoldenBytesOfEachKind) {
  SetText("t", "h\u00e9");
  SetBlob("b", "xyz");
  struct Case {
    const char* value;  // the line giving v its value
    std::string bytes;
  } cases[] = {
      {"v:=1.5", B({2, 0, 10, 0xFF, 0x3F, 0, 0xC0, 0, 0, 0, 0, 0, 0})},
      {"v:=!2023-12-25!", B({3, 0, 6, 0, 25, 0, 12, 0x07, 0xE7})},
      {"v:=#214", B({5, 0, 1, 1})},
      {"v:=#215", B({5, 0, 1, 0})},
      {"v:=-2", B({7, 0, 4, 0xFF, 0xFF, 0xFF, 0xFE})},
      {"v:=#179(3723)", B({8, 0, 4, 0, 0, 0x0E, 0x8B})},
      {"v:=b", B({16, 0, 0, 0, 3}) + "xyz"},
      {"v:=t", B({17, 0, 0, 0, 3, 'h', 0xC3, 0xA9})},
      {"v:=\"\"", B({17, 0, 0, 0, 0})},
      {"v:=#1218(\"[1]\")", B({19, 0, 0, 0, 0x14}) + "JSNBL" + B({1, 6, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.value, Channel(12), "#80(v)", "was:=OK", "#77(11)"}), 0) << c.value;
    EXPECT_EQ(Read(), c.bytes) << c.value;
    EXPECT_EQ(Text("was"), "1") << c.value;
  }
  // Kinds without a tag write nothing, and the records follow each other in order.
  ASSERT_EQ(Run({"ARRAY LONGINT(a;2)", Channel(12), "#80(n;a;u)", "was:=OK", "#77(11)"}), 0);
  EXPECT_EQ(Read(), "");
}

TEST_F(LegacyVariableChannelCommands, LegacyTextsAsMacBytes) {
  SetText("t", "h\u00e9");
  ASSERT_EQ(Run({Channel(12), "#80(t)", "#77(11)"}), 0);
  EXPECT_EQ(Read(), B({4, 0, 2, 'h', 0x8E}));
  ASSERT_EQ(Run({Channel(12), "#80(t)", "#77(11)", Channel(10), "#81(t2)", "#77(11)"}), 0);
  EXPECT_EQ(Text("t2"), "h\u00e9");
}

TEST_F(VariableChannelCommands, EveryKindRoundTrips) {
  SetText("t", "h\u00e9 \u4e2d");
  SetBlob("b", std::string("\0\xff", 2));
  SetText("j1", "{\"a\":[1,\"x\"]}");
  SetText("j2", "[true,null]");
  ASSERT_EQ(Run({"r:=-0.1", "d:=!2024-02-29!", "f:=#214", "n:=2147483647", "h:=#179(86399)", "o:=#1218(j1)", "c:=#1218(j2)", Channel(12), "#80(r;d;f;n;h;b;t;o;c)", "#77(11)", Channel(10),
                 "#81(r2;d2;f2;n2;h2;b2;t2;o2;c2)", "was:=OK", "#77(11)", "so:=#1217(o2)", "sc:=#1217(c2)"}),
            0);
  EXPECT_EQ(Text("was"), "1");
  ExpectCopies({"r", "d", "f", "n", "h", "t"});
  EXPECT_EQ(Bytes("b2"), std::string("\0\xff", 2));
  EXPECT_EQ(Text("so"), "{\"a\":[1,\"x\"]}");
  EXPECT_EQ(Text("sc"), "[true,null]");
}

TEST_F(VariableChannelCommands, DamagedRecordsAreRefusedWithinTheDocument) {
  const std::string damaged[] = {
      B({16, 0x7F, 0xFF, 0xFF, 0xFF}) + "xyz",  // a BLOB longer than the document: nothing allocated
      B({4, 0xFF, 0xFF}),                       // a negative 16-bit length
      B({7, 0, 2, 0, 1}),                       // a long integer of 2 bytes
      B({3, 0, 4, 0, 1, 0, 1}),                 // a date of 4 bytes
      B({5, 0, 0}),                             // a boolean without its byte
      B({2, 0, 9}) + std::string(9, '\0'),      // a real of 9 bytes
      B({7, 0}),                                // the document ends in the length
  };
  for (const std::string& bytes : damaged) {
    Write(bytes);
    ASSERT_EQ(Run({"v:=5", Channel(10), "#81(v)", "was:=OK", "#77(11)"}), 0);
    EXPECT_EQ(Text("v"), "5");
    EXPECT_EQ(Text("was"), "0");
  }
  // Binary JSON that does not import is the data source's error.
  Write(B({18, 0, 0, 0, 3}) + "JSN");
  EXPECT_NE(Run({Channel(10), "#81(v)", "#77(11)"}), 0);
  // A tag without a value leaves its variable and the next record goes to the next one.
  Write(B({1, 7, 0, 4, 0, 0, 0, 9}));
  ASSERT_EQ(Run({"v:=5", "w:=6", Channel(10), "#81(v;w)", "was:=OK", "#77(11)"}), 0);
  EXPECT_EQ(Text("v") + Text("w") + Text("was"), "591");
}

TEST_F(VariableChannelCommands, ChannelNumbers) {
  // Without a channel, sending and receiving fail with -28.
  EXPECT_EQ(Run({"v:=1", "#77(11)", "#80(v)"}), -28);
  EXPECT_EQ(Run({"#77(11)", "#81(v)"}), -28);
  ASSERT_EQ(Run({"#77(11)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "1");
  EXPECT_EQ(Run({"#77(100;0)"}), 48);  // x00 is no port
  EXPECT_EQ(Run({"#77(8)"}), 7);       // a port needs its settings
  // 12 and 13 give a name without extension ".txt"; 12 empties the document.
  const std::string bare = fPath.substr(0, fPath.size() - 4);
  std::ofstream(bare + ".txt") << "old";
  ASSERT_EQ(Run({"#77(12;\"" + bare + "\")", "was:=OK", "#77(11)"}), 0);
  EXPECT_EQ(Text("was"), "1");
  EXPECT_EQ(ReadFileBytes(bare + ".txt"), "");
  std::remove((bare + ".txt").c_str());
  // Closing the channel closes its document: its number is free for the next one.
  ASSERT_EQ(Run({Channel(12), "#77(11)", "ref:=#264(\"" + fPath + "\")", "#267(ref)"}), 0);
  EXPECT_EQ(Text("ref"), "1");
}

}  // namespace
}  // namespace q7::test
