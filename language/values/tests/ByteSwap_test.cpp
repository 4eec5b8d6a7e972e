#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "language/values/swap/ByteSwapEngine.h"
#include "language/values/swap/VSwapMgr.h"

namespace q7 {
namespace {

// Bytes that Python's struct module packs big-endian, as a machine of that order writes them.
std::vector<uint8_t> PythonPack(const std::string& format, const std::string& values) {
  std::string command = "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('>" + format + "', " + values +
                        ").hex())\"";
  std::vector<uint8_t> out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char hex[3] = {};
    while (fread(hex, 1, 2, p) == 2) out.push_back(uint8_t(std::stoul(hex, nullptr, 16)));
    pclose(p);
  }
  return out;
}

const char kDescriptions[] =
    "Element 4\r\n"
    "WORD a\r\n"
    "LONG b\r\n"
    ".\r\n"
    "Counted 5\n"
    "WORD n\n"
    "TABVAR n Element\n"
    ".\n"
    "Choice 6\n"
    "WORD sel\n"
    "SWITCH sel\n"
    "CASE 1\n"
    "L [2]\n"
    "ENDCASE\n"
    "CASE 2\n"
    "CHAR [3]\n"
    "PADWORD\n"
    "WORD\n"
    "ENDCASE\n"
    "ENDSWITCH\n"
    ".\n"
    "End of File\n";

class ByteSwap : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitTokensFromText(kDescriptions, sizeof kDescriptions - 1), 0); }
};

TEST_F(ByteSwap, BigEndianRecordsWalkToNativeValues) {
  std::vector<uint8_t> r = PythonPack("hhihihi", "3, 10, 100000, -20, 200000, 30, -300000");
  ASSERT_EQ(r.size(), 20u);
  sLONG consumed = 0;
  ASSERT_EQ(SwapBytes2(5, r.data(), 0, &consumed, sLONG(r.size())), 0);
  EXPECT_EQ(consumed, 20);
  EXPECT_EQ(LoadPacked<sWORD>(&r[0]), 3);
  EXPECT_EQ(LoadPacked<sWORD>(&r[2]), 10);
  EXPECT_EQ(LoadPacked<sLONG>(&r[4]), 100000);
  EXPECT_EQ(LoadPacked<sWORD>(&r[8]), -20);
  EXPECT_EQ(LoadPacked<sLONG>(&r[16]), -300000);
  // Back to foreign order gives the bytes Python wrote.
  ASSERT_EQ(SwapBytesEnvoi2(5, r.data(), 0, nullptr, sLONG(r.size())), 0);
  EXPECT_EQ(r, PythonPack("hhihihi", "3, 10, 100000, -20, 200000, 30, -300000"));
}

TEST_F(ByteSwap, SwitchesPickTheirCaseAndPaddingAligns) {
  std::vector<uint8_t> one = PythonPack("hii", "1, 7, -8");
  ASSERT_EQ(SwapBytes2(6, one.data(), 0, nullptr, sLONG(one.size())), 0);
  EXPECT_EQ(LoadPacked<sLONG>(&one[2]), 7);
  EXPECT_EQ(LoadPacked<sLONG>(&one[6]), -8);
  std::vector<uint8_t> two = PythonPack("h3sxh", "2, b'abc', 513");
  sLONG consumed = 0;
  ASSERT_EQ(SwapBytes2(6, two.data(), 0, &consumed, sLONG(two.size())), 0);
  EXPECT_EQ(consumed, 8);
  EXPECT_EQ(LoadPacked<sWORD>(&two[6]), 513);
}

TEST_F(ByteSwap, ShortRecordsStopAtTheirEnd) {
  std::vector<uint8_t> r = PythonPack("hhi", "3, 10, 100000");  // says 3 elements, holds 1
  std::vector<uint8_t> copy = r;
  EXPECT_EQ(SwapBytes2(5, r.data(), 0, nullptr, sLONG(r.size())), kSwapPastLimit);
  EXPECT_TRUE(errSwap);
  EXPECT_EQ(LoadPacked<sLONG>(&r[4]), 100000);  // what lies before the end is converted
  EXPECT_EQ(SwapBytes2(0, copy.data(), 0, nullptr, 8), 0);
  EXPECT_EQ(SwapBytes2(5, copy.data(), -1, nullptr, 8), 0);
  EXPECT_EQ(copy, PythonPack("hhi", "3, 10, 100000"));  // untouched
}

TEST_F(ByteSwap, KeywordsMatchByTheirBeginning) {
  EXPECT_EQ(VSwapMgr::AnalyseToken("L"), kSwapLong);
  EXPECT_EQ(VSwapMgr::AnalyseToken("T"), kSwapTabVar);
  EXPECT_EQ(VSwapMgr::AnalyseToken("End"), kSwapEndOfFile);
  EXPECT_EQ(VSwapMgr::AnalyseToken("Long"), kSwapRien);   // differs in case: a structure name
  EXPECT_EQ(VSwapMgr::AnalyseToken("LONGER"), kSwapRien);
  const char bad[] = "S 7\nTABVAR missing Element\n.\n";
  EXPECT_EQ(InitTokensFromText(bad, sizeof bad - 1), -1);
}

TEST_F(ByteSwap, TokenLinesRoundTripAndDamagedLinesFail) {
  // Tokens: a 32-bit literal (2, 0, 9, 0, int32), a field with a path of one step, a
  // binary constant reference, the end of line.
  std::vector<uint8_t> line = {2, 0, 9, 0, 0x01, 0x02, 0x03, 0x04,
                               3, 0, 0, 5, 0, 2, 0, 1, 0, 7,
                               22, 0, 5, 2, 0, 3, 0, 7,
                               8, 0};
  std::vector<uint8_t> native = line;
  EXPECT_FALSE(SwapLine(true, sLONG(line.size()), line.data()));
  EXPECT_EQ(LoadPacked<sLONG>(&line[4]), 0x01020304);
  EXPECT_EQ(LoadPacked<sWORD>(&line[16]), 7);
  EXPECT_EQ(LoadPacked<sWORD>(&line[22]), 3);
  EXPECT_FALSE(SwapLine(false, sLONG(line.size()), line.data()));
  EXPECT_EQ(line, native);
  EXPECT_TRUE(SwapLine(true, sLONG(line.size()) - 1, line.data()));  // the last token cut off
  std::vector<uint8_t> extra = {0, 0, 0, 0, 7};
  EXPECT_TRUE(SwapLine(true, sLONG(extra.size()), extra.data()));
}

TEST(ByteSwapFile, TheDescriptionFileLoads) {
  EXPECT_EQ(InitTokens(vkit::VString(std::string(Q7_SOURCE_DIR) + "/resources/ByteSwap.TXT")), 0);
  EXPECT_TRUE(HasSwapDescription(31));
  // A packed method of one line: header words, the line length, the 16-byte line header
  // (description 31: its second word is the token byte count), the tokens.
  std::vector<uint8_t> code = PythonPack("5hh2hi2hi2b", "0, 0, 0, 0, 1, 18, 0, 2, 0, 0, 0, 0, 8, 0");
  ASSERT_EQ(code.size(), 30u);
  SwapProcQ7(true, sLONG(code.size()), code.data());
  EXPECT_FALSE(errSwap);
  EXPECT_EQ(LoadPacked<sWORD>(&code[8]), 1);
  EXPECT_EQ(LoadPacked<sWORD>(&code[14]), 2);
  EXPECT_EQ(InitTokens(vkit::VString("/nonexistent/ByteSwap.TXT")), -43);
}

}  // namespace
}  // namespace q7
