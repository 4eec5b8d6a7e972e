// BLOB commands through the dispatcher: the byte layouts of numbers, reals and texts, the
// value form with its byte-order mark, offsets, and runs of bytes.
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

using BlobCommands = CommandsTest;
using LegacyBlobCommands = LegacyCommandsTest;

std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += char(b);
  return out;
}

struct LayoutCase {
  const char* fWrite;  // writes b
  std::string fBytes;  // what b holds then
  const char* fRead;   // reads it back into r
  const char* fValue;  // r
};

TEST_F(BlobCommands, NumbersInEachByteOrderAndRealFormat) {
  const LayoutCase cases[] = {
      {"#548(4660;b;1)", B({0x12, 0x34}), "r:=#549(b;1)", "4660"},
      {"#548(4660;b;0)", B({0x34, 0x12}), "r:=#549(b;0)", "4660"},
      {"#548(4660;b;2)", B({0x34, 0x12}), "r:=#549(b;2)", "4660"},
      {"#548(0-2;b;1)", B({0xFF, 0xFE}), "r:=#549(b;1)", "-2"},
      {"#548(65537;b;1)", B({0x00, 0x01}), "r:=#549(b;1)", "1"},
      {"#550(305419896;b;1)", B({0x12, 0x34, 0x56, 0x78}), "r:=#551(b;1)", "305419896"},
      {"#550(305419896;b;0)", B({0x78, 0x56, 0x34, 0x12}), "r:=#551(b;0)", "305419896"},
      {"#550(0-2;b;0)", B({0xFE, 0xFF, 0xFF, 0xFF}), "r:=#551(b;0)", "-2"},
      {"#552(1.5;b;2)", B({0x3F, 0xF8, 0, 0, 0, 0, 0, 0}), "r:=#553(b;2)", "1.5"},
      {"#552(1.5;b;0)", B({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), "r:=#553(b;0)", "1.5"},
      {"#552(1.5;b;7)", B({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), "r:=#553(b;7)", "1.5"},
      // The extended real: sign and exponent word, then four mantissa words, each word
      // in the machine's order.
      {"#552(1.5;b;1)", B({0xFF, 0x3F, 0, 0xC0, 0, 0, 0, 0, 0, 0}), "r:=#553(b;1)", "1.5"},
      {"#552(0-2;b;1)", B({0x00, 0xC0, 0, 0x80, 0, 0, 0, 0, 0, 0}), "r:=#553(b;1)", "-2"},
  };
  for (const LayoutCase& c : cases) {
    ASSERT_EQ(Run({c.fWrite, "ok1:=OK", c.fRead, "ok2:=OK"}), 0) << c.fWrite;
    EXPECT_EQ(Bytes("b"), c.fBytes) << c.fWrite;
    EXPECT_EQ(Text("r"), c.fValue) << c.fRead;
    EXPECT_EQ(Text("ok1") + Text("ok2"), "11") << c.fWrite;
  }
}

TEST_F(BlobCommands, OffsetsWalkGrowAndAppend) {
  // An offset past the end grows the BLOB with 0 bytes; "*" appends; no offset replaces.
  ASSERT_EQ(Run({"#550(1;b;1)", "p:=10", "#550(2;b;1;p)", "#548(3;b;1;*)", "#550(9;c;1)", "#550(8;c;1)"}), 0);
  EXPECT_EQ(Bytes("b"), B({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3}));
  EXPECT_EQ(Text("p"), "14");
  EXPECT_EQ(Bytes("c"), B({0, 0, 0, 8}));
  // Reads walk with the offset variable.
  ASSERT_EQ(Run({"q:=10", "x:=#551(b;1;q)", "y:=#549(b;1;q)"}), 0);
  EXPECT_EQ(Text("x") + "," + Text("y") + "," + Text("q"), "2,3,16");
  // A read running past the end, or a negative offset: error 53 (which stops the method),
  // the offset unchanged.
  EXPECT_EQ(Run({"q:=13", "z:=#551(b;1;q)"}), 53);
  EXPECT_EQ(Text("q"), "13");
  EXPECT_EQ(Run({"q:=0-1", "#550(1;b;1;q)"}), 53);
  EXPECT_EQ(Bytes("b").size(), 16u);
  ASSERT_EQ(Run({"#550(1;b;1)", "#550(1;b;1;q)", "was:=OK"}), 53);
  // Not a BLOB: the wrong-kind error of BLOBs (reading), and writing into a text.
  EXPECT_NE(Run({"t:=\"x\"", "n:=#551(t;1)"}), 0);
  EXPECT_NE(Run({"t:=\"x\"", "#550(1;t;1)"}), 0);
}

TEST_F(BlobCommands, TextLayouts) {
  const LayoutCase cases[] = {
      {"#554(t;b)", "h\x8E" + B({0}), "r:=#555(b;0;p)", "h\u00e9"},
      {"#554(t;b;0)", "h\x8E" + B({0}), "r:=#555(b;0;p)", "h\u00e9"},
      {"#554(t;b;1)", "\x02h\x8E", "r:=#555(b;1;p)", "h\u00e9"},
      {"#554(t;b;2)", B({0, 2}) + "h\x8E", "r:=#555(b;2;p)", "h\u00e9"},
      {"#554(t;b;3)", "h\x8E", "r:=#555(b;3;p)", "h\u00e9"},
      {"#554(t;b;4)", "h\xC3\xA9" + B({0}), "r:=#555(b;4;p)", "h\u00e9"},
      {"#554(t;b;5)", B({0, 0, 0, 3}) + "h\xC3\xA9", "r:=#555(b;5;p)", "h\u00e9"},
      {"#554(t;b;6)", "h\xC3\xA9", "r:=#555(b;6;p)", "h\u00e9"},
  };
  for (const LayoutCase& c : cases) {
    SetText("t", "h\u00e9");
    ASSERT_EQ(Run({c.fWrite, "p:=0", c.fRead, "was:=OK"}), 0) << c.fWrite;
    EXPECT_EQ(Bytes("b"), c.fBytes) << c.fWrite;
    EXPECT_EQ(Text("r"), c.fValue) << c.fRead;
    EXPECT_EQ(Text("p"), std::to_string(c.fBytes.size())) << c.fRead;
    EXPECT_EQ(Text("was"), "1") << c.fRead;
  }
  // Lengths cut at 255 and 32000 bytes.
  SetText("t", std::string(300, 'a'));
  ASSERT_EQ(Run({"#554(t;b;1)"}), 0);
  EXPECT_EQ(Bytes("b"), "\xFF" + std::string(255, 'a'));
  SetText("t", std::string(40000, 'a'));
  ASSERT_EQ(Run({"#554(t;b;2)", "n:=#605(b)", "#554(t;c;0)", "m:=#605(c)"}), 0);
  EXPECT_EQ(Bytes("b").substr(0, 3), "\x7D" + B({0}) + "a");
  EXPECT_EQ(Text("n") + "," + Text("m"), "32002,40001");
  // Layouts outside 0 to 6 do nothing, OK untouched.
  ASSERT_EQ(Run({"#550(1;b;1)", "#554(\"x\";b;7)", "#554(\"x\";b;0-1)", "r:=#555(b;7)", "was:=OK"}), 0);
  EXPECT_EQ(Bytes("b"), B({0, 0, 0, 1}));
  EXPECT_EQ(Text("was"), "1");
}

TEST_F(BlobCommands, TextReadsStopAtTheirEnds) {
  SetBlob("b", "ab" + B({0}) + "cd");
  ASSERT_EQ(Run({"p:=0", "r1:=#555(b;0;p)", "p1:=p", "r2:=#555(b;0;p)", "p2:=p"}), 0);
  EXPECT_EQ(Text("r1") + Text("p1") + Text("r2") + Text("p2"), "ab3cd5");
  // Explicit lengths: 0 reads nothing in layout 3, the rest in layout 6.
  ASSERT_EQ(Run({"p:=1", "r3:=#555(b;3;p;0)", "p3:=p", "p:=3", "r6:=#555(b;6;p;0)", "p6:=p", "p:=0",
                 "r7:=#555(b;3;p;2)"}),
            0);
  EXPECT_EQ(Text("r3") + Text("p3") + "," + Text("r6") + Text("p6") + "," + Text("r7"), "1,cd5,ab");
  // Lengths that run past the end are cut; an offset past the end gives OK 0.
  SetBlob("b", B({9}) + "xyz");
  ASSERT_EQ(Run({"p:=0", "r:=#555(b;1;p)", "q:=5", "s:=#555(b;0;q)", "was:=OK"}), 0);
  EXPECT_EQ(Text("r") + Text("p") + "," + Text("s") + Text("was"), "xyz4,0");
  SetBlob("b", B({0xFF, 0xFF, 0xFF, 0xFF}) + "xyz");
  ASSERT_EQ(Run({"r:=#555(b;5)", "was:=OK", "s:=#555(b;2)"}), 0);
  EXPECT_EQ(Text("r") + Text("was") + Text("s"), "1");
  // Bytes that are not UTF-8: empty text, OK 0.
  SetBlob("b", "a\xFF");
  ASSERT_EQ(Run({"r:=#555(b;6)", "was:=OK"}), 0);
  EXPECT_EQ(Text("r") + Text("was"), "0");
}

TEST_F(BlobCommands, VariablesInTheirStreamForm) {
  SetText("t", "caf\u00e9");
  ASSERT_EQ(Run({"v:=42", "#532(v;b)", "#532(t;b;*)", "p:=0", "#533(b;r1;p)", "#533(b;r2;p)", "was:=OK", "n:=#605(b)"}),
            0);
  EXPECT_EQ(Bytes("b").substr(0, 4), "RVLB");
  EXPECT_EQ(Text("r1") + "," + Text("r2") + "," + Text("was"), "42,caf\u00e9,1");
  EXPECT_EQ(Text("p"), Text("n"));
  // A value written at an offset; the variable then holds its end.
  ASSERT_EQ(Run({"q:=3", "#532(v;c;q)", "q0:=3", "#533(c;r3;q0)"}), 0);
  EXPECT_EQ(Bytes("c").substr(0, 7), B({0, 0, 0}) + "RVLB");
  EXPECT_EQ(Text("r3"), "42");
  EXPECT_EQ(Text("q"), Text("q0"));
  // The mark written in the other byte order swaps what follows.
  const std::string little = Bytes("c").substr(3);
  ASSERT_EQ(Run({"w:=70000", "#532(w;d)"}), 0);
  EXPECT_EQ(Bytes("d"), "RVLB" + B({0x09, 0x70, 0x11, 0x01, 0x00}));
  SetBlob("d", "BLVR" + B({0x09, 0x00, 0x01, 0x11, 0x70}));
  ASSERT_EQ(Run({"#533(d;r7)"}), 0);
  EXPECT_EQ(Text("r7"), "70000");
  // An unknown mark, an offset at the end and damaged data give OK 0 without error.
  SetBlob("e", "XXXX" + little.substr(4));
  ASSERT_EQ(Run({"#533(e;r4)", "ok1:=OK", "p:=4", "#533(c;r5;p)", "ok2:=OK"}), 0);
  EXPECT_EQ(Text("ok1") + Text("ok2"), "00");
  SetBlob("e", little.substr(0, little.size() - 1));
  ASSERT_EQ(Run({"#533(e;r6)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "0");
  EXPECT_EQ(Run({"q:=0-1", "#532(v;c;q)"}), 53);
}

TEST_F(BlobCommands, RunsOfBytes) {
  SetBlob("b", B({1, 2, 3}));
  ASSERT_EQ(Run({"#559(b;1;3;255)", "was:=OK"}), 0);
  EXPECT_EQ(Bytes("b"), B({1, 255, 255, 255, 2, 3}));
  SetBlob("b", B({1, 2, 3, 4}));
  ASSERT_EQ(Run({"#559(b;10;3;7)"}), 0);
  EXPECT_EQ(Bytes("b"), B({1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 7, 7, 7}));
  // Delete: at the size nothing, a run past the end cuts, past the size error 53.
  SetBlob("b", B({1, 2, 3, 4}));
  ASSERT_EQ(Run({"#560(b;4;2)", "was:=OK"}), 0);
  EXPECT_EQ(Bytes("b") + Text("was"), B({1, 2, 3, 4}) + "1");
  ASSERT_EQ(Run({"#560(b;1;1)", "#560(b;2;100)"}), 0);
  EXPECT_EQ(Bytes("b"), B({1, 3}));
  EXPECT_EQ(Run({"#560(b;3;0)"}), 53);
  EXPECT_EQ(Run({"#559(b;0-1;1)"}), 53);
  // Copy: into a new BLOB past its end, a zero length copies nothing, the run must fit.
  SetBlob("b", "abcdef");
  ASSERT_EQ(Run({"#558(b;c;1;2;3)", "#558(b;d;6;0;0)", "was:=OK"}), 0);
  EXPECT_EQ(Bytes("c"), B({0, 0}) + "bcd");
  EXPECT_EQ(Text("was") + std::to_string(Kind("d")), "15");
  EXPECT_EQ(Run({"#558(b;c;4;0;3)"}), 53);
  EXPECT_EQ(Bytes("c"), B({0, 0}) + "bcd");
  // Size: added bytes take the fill byte; a negative size is refused as memory.
  ASSERT_EQ(Run({"#606(b;8;42)", "n:=#605(b)", "#606(b;2)", "#606(u;2)"}), 0);
  EXPECT_EQ(Bytes("u"), B({0, 0}));
  EXPECT_EQ(Bytes("b"), "ab");
  EXPECT_EQ(Text("n"), "8");
  EXPECT_EQ(Run({"#606(b;0-1)"}), -108);
}

TEST_F(LegacyBlobCommands, MacLayoutsGiveLegacyTextAndUTF8Converts) {
  SetBlob("b", "h\x8E" + B({0}) + "h\xC3\xA9");
  ASSERT_EQ(Run({"p:=0", "r1:=#555(b;0;p)", "r2:=#555(b;6;p)", "#554(r1;c;3)", "#554(r2;c;4;*)"}), 0);
  EXPECT_EQ(Kind("r1"), kCV_Text);
  EXPECT_EQ(Bytes("c"), "h\x8Eh\xC3\xA9" + B({0}));
}

}  // namespace
}  // namespace q7::test
