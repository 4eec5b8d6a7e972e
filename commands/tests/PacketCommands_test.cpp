// Packets through the dispatcher: to and from documents (by reference and as the channel)
// and over the serial ports 8 and 9, in the channel's character sets.
#include <unistd.h>

#include <fstream>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

template <class Base>
class PacketFixture : public Base {
 protected:
  PacketFixture() : fPath(::testing::TempDir() + "packets_" + std::to_string(getpid()) + ".bin") {}
  ~PacketFixture() override { std::remove(fPath.c_str()); }
  std::string Quoted() const { return "\"" + fPath + "\""; }
  std::string Read() const { return ReadFileBytes(fPath); }
  void Write(const std::string& bytes) const { std::ofstream(fPath, std::ios::binary) << bytes; }
  std::string fPath;
};
using PacketCommands = PacketFixture<CommandsTest>;
using LegacyPacketCommands = PacketFixture<LegacyCommandsTest>;

TEST_F(PacketCommands, SendToDocumentsInTheOutputSet) {
  SetText("t", "h\u00e9\r\n\u20ac");
  SetBlob("b", std::string("\0\xff", 2));
  SetBlob("e", "");
  const struct {
    const char* lines;  // after the document is created as ref
    std::string bytes;
    const char* ok;
  } cases[] = {
      {"#103(ref;t)", "h\xc3\xa9\r\n\xe2\x82\xac", "1"},  // UTF-8 at first, line ends unchanged
      {"#205(\"UTF-16BE\")\n#103(ref;\"a\")", std::string("\0a", 2), "1"},
      {"#205(\"windows-1252\";0)\n#103(ref;t)", "h\xe9\r\n\x80", "1"},
      {"#205(*)\n#103(ref;t)", "h\xc3\xa9\r\n\xe2\x82\xac", "1"},
      {"#103(ref;b)", std::string("\0\xff", 2), "1"},
      {"#103(ref;e)", "", "1"},   // an empty BLOB writes nothing and succeeds
      {"#103(ref;\"\")", "", "0"},  // an empty text fails
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"#205(*)", "ref:=#266(" + Quoted() + ")"};
    for (std::string rest = c.lines; !rest.empty();) {
      const size_t end = rest.find('\n');
      lines.push_back(rest.substr(0, end));
      rest = end == std::string::npos ? "" : rest.substr(end + 1);
    }
    lines.push_back("was:=OK");
    lines.push_back("#267(ref)");
    ASSERT_EQ(Run(lines), 0) << c.lines;
    EXPECT_EQ(Read(), c.bytes) << c.lines;
    EXPECT_EQ(Text("was"), c.ok) << c.lines;
  }
  // A reference to no open document: -43.
  EXPECT_EQ(Run({"ref:=#266(" + Quoted() + ")", "#267(ref)", "#103(ref;\"x\")"}), -43);
  // An unknown set: -10512, the set unchanged.
  EXPECT_EQ(Run({"#205(\"no-such-set\")"}), -10512);
}

TEST_F(PacketCommands, ReceiveFromDocuments) {
  Write("ab\rcd\rtail");
  SetBlob("x", "");
  SetText("cr", "\r");
  // From the channel document and by reference: up to an end text, or a count.
  ASSERT_EQ(Run({"#77(10;" + Quoted() + ")", "#104(p1;cr)", "o1:=OK", "#104(p2;cr)", "#104(p3;cr)", "o3:=OK",
                 "#104(p4;cr)", "o4:=OK", "#77(11)"}),
            0);
  EXPECT_EQ(Text("p1") + "|" + Text("p2") + "|" + Text("p3") + "|" + Text("o1") + Text("o3"), "ab|cd|tail|10");
  EXPECT_EQ(Text("p4") + Text("o4"), "0");  // nothing left: empty and failure
  ASSERT_EQ(Run({"ref:=#264(" + Quoted() + ")", "#104(ref;x;3)", "o1:=OK", "#104(ref;t;100)", "o2:=OK", "#104(ref;t2;5)",
                 "o3:=OK", "#267(ref)"}),
            0);
  EXPECT_EQ(Bytes("x"), "ab\r");
  EXPECT_EQ(Text("t"), "cd\rtail");
  EXPECT_EQ(Text("o1") + Text("o2") + Text("o3"), "110");
  // A byte-order mark is skipped and names the set of a Unicode input set.
  Write(std::string("\xff\xfeh\0i\0", 6));
  ASSERT_EQ(Run({"#205(\"UTF-16BE\";1)", "ref:=#264(" + Quoted() + ")", "#104(ref;t;6)", "#267(ref)", "#205(*;1)"}), 0);
  EXPECT_EQ(Text("t"), "hi");
}

TEST_F(LegacyPacketCommands, TextsNeedTheUnicodeMode) {
  ASSERT_EQ(Run({"ref:=#266(" + Quoted() + ")", "#103(ref;\"abc\")", "o1:=OK", "#205(\"windows-1252\")", "o2:=OK", "#205(*)",
                 "o3:=OK", "#267(ref)"}),
            0);
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(Text("o1") + Text("o2") + Text("o3"), "001");
}

TEST_F(PacketCommands, OverTheSerialPorts) {
  // One stop bit, 8 data bits, 9600 bits per second; this process sends on the master side.
  SetBlob("b", std::string("\0\x01\xfe", 3));
  InOtherProcess([&] { ASSERT_EQ(Run({"#77(9;19466)"}), 0); });  // listening first: opening drops what waits
  ASSERT_EQ(Run({"#77(8;19466)", "#103(\"h\u00e9llo\"+#90(13))", "#103(b)", "#103(\"rest\")", "w:=OK"}), 0);
  EXPECT_EQ(Text("w"), "1");
  InOtherProcess([&] {
    SetBlob("x", "");
    ASSERT_EQ(Run({"#104(t;#90(13))", "o1:=OK", "#104(x;3)", "o2:=OK", "#172(r)", "o3:=OK",
                   "#172(empty)", "o4:=OK"}),
              0);
    EXPECT_EQ(Text("t"), "h\u00e9llo");
    EXPECT_EQ(Bytes("x"), std::string("\0\x01\xfe", 3));
    EXPECT_EQ(Text("r"), "rest");
    EXPECT_EQ(Text("empty"), "");
    EXPECT_EQ(Text("o1") + Text("o2") + Text("o3") + Text("o4"), "1111");
    // A count that does not come times out.
    EXPECT_EQ(Run({"#268(1)", "#104(t;2)"}), -9990);
  });
}

}  // namespace
}  // namespace q7::test
