// Save and load variables through the dispatcher: the document's golden bytes, the end
// record, and damaged documents refused within their bounds.
#include <unistd.h>

#include <fstream>
#include <string>

#include "CommandsTestSupport.h"

namespace q7::test {
namespace {

class VariableDocumentCommands : public CommandsTest {
 protected:
  VariableDocumentCommands() : fPath(::testing::TempDir() + "vars_" + std::to_string(getpid())) {}
  ~VariableDocumentCommands() override { std::remove(fPath.c_str()); }
  std::string Doc() const { return "\"" + fPath + "\""; }
  std::string Read() const { return ReadFileBytes(fPath); }
  void Write(const std::string& bytes) const { std::ofstream(fPath, std::ios::binary) << bytes; }
  std::string fPath;
};

std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += char(b);
  return out;
}

TEST_F(VariableDocumentCommands, GoldenBytesAndRoundTrip) {
  SetText("t", "h\u00e9");
  SetBlob("b", "xyz");
  ASSERT_EQ(Run({"n:=1", "r:=1.5", "f:=#214", "d:=!2023-12-25!", "#75(" + Doc() + ";n;r;f;t;b;d)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "1");
  EXPECT_EQ(Read(), B({9, 0, 0, 0, 0, 1}) + B({1, 0, 0xFF, 0x3F, 0, 0xC0, 0, 0, 0, 0, 0, 0}) + B({6, 0, 1, 0}) +
                        B({33, 0, 0, 0, 0, 2, 0, 'h', 0, 0xE9}) + B({30, 0, 0, 0, 0, 3}) + "xyz" +
                        B({4, 0, 0, 25, 0, 12, 0x07, 0xE7}) + B({5, 0}));
  ASSERT_EQ(Run({"#74(" + Doc() + ";n2;r2;f2;t2;b2;d2)", "was:=OK"}), 0);
  EXPECT_EQ(Text("n2") + "," + Text("r2") + "," + Text("f2") + "," + Text("t2") + "," + Bytes("b2"),
            "1,1.5,True,h\u00e9,xyz");
  EXPECT_EQ(Text("d2"), Text("d"));
  EXPECT_EQ(Text("was"), "1");
}

TEST_F(VariableDocumentCommands, TheEndRecordStopsLoading) {
  // Two variables into three: the third stays.
  ASSERT_EQ(Run({"a:=1", "b:=2", "#75(" + Doc() + ";a;b)", "x:=7", "y:=8", "z:=9", "#74(" + Doc() + ";x;y;z)",
                 "was:=OK"}),
            0);
  EXPECT_EQ(Text("x") + Text("y") + Text("z") + Text("was"), "1291");
  // An undefined variable writes the end record: the bytes are kept, but OK says that
  // the variables after it will not load.
  ASSERT_EQ(Run({"#75(" + Doc() + ";a;nothing;b)", "was:=OK"}), 0);
  EXPECT_EQ(Read(), B({9, 0, 0, 0, 0, 1, 5, 0, 9, 0, 0, 0, 0, 2, 5, 0}));
  EXPECT_EQ(Text("was"), "0");
  ASSERT_EQ(Run({"#75(" + Doc() + ";a;nothing)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "1");
}

TEST_F(VariableDocumentCommands, DamagedDocumentsAreRefused) {
  const std::string damaged[] = {
      B({30, 0, 0x7F, 0xFF, 0xFF, 0xFF}) + "xyz",  // a BLOB longer than the document
      B({33, 0, 0x40, 0, 0, 0, 0, 'h'}),          // Unicode text past the end
      B({9, 0, 0, 0}),                            // a long integer cut short
      B({2, 0, 0, 9}) + "abc",                    // legacy text past the end
  };
  for (const std::string& bytes : damaged) {
    Write(bytes);
    EXPECT_EQ(Run({"v:=5", "#74(" + Doc() + ";v)"}), -1);
    EXPECT_EQ(Text("v"), "5");
  }
  std::remove(fPath.c_str());
  ASSERT_EQ(Run({"#74(" + Doc() + ";v)", "was:=OK"}), 0);
  EXPECT_EQ(Text("was"), "0");
}

}  // namespace
}  // namespace q7::test
