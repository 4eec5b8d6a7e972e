#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/TestStructure.h"
#include "language/values/forms/CritAndCalcStreams.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/swap/ByteSwapEngine.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace q7 {
namespace {

using Bytes = std::vector<uint8_t>;

template <class Write>
Bytes Written(bool swap, Write write) {
  vkit::VPtrStream s;
  s.SetNeedSwap(swap);
  s.OpenWriting();
  EXPECT_EQ(write(s), vkit::VE_OK);
  s.CloseWriting();
  return s.StealData();
}

struct Reader {
  explicit Reader(const Bytes& b, bool swap) : s(b.data(), b.size()) {
    s.SetNeedSwap(swap);
    s.OpenReading();
  }
  vkit::VPtrStream s;
};

TEST(CritStreams, FieldReferencesWithSubtablePaths) {
  vkit::DBQ7StructureDef def;
  def.fTables = {test::TestTableDef("Invoices", {{"Number"}, {"Lines", vkit::DBQ7_SubTable}}), test::TestTableDef("Lines", {{"Amount"}})};
  test::AddSubTable(def, 1, 2, 2);
  test::TestStructure structure(def);
  VDBQ7TableProxy* main = structure.Table(1);
  VDBQ7TableProxy* lines = main->GetSubTable(2);

  for (bool swap : {false, true}) {
    Bytes b = Written(swap, [&](vkit::VStream& s) { return wWriteCritToStream(s, lines, 1); });
    ASSERT_EQ(b.size(), 8u);
    Reader r(b, swap);
    VDBQ7TableProxy* table = nullptr;
    sWORD field = -1;
    EXPECT_EQ(wReadCritFromStream(r.s, 0, &table, &field), vkit::VE_OK);
    EXPECT_EQ(table, lines);
    EXPECT_EQ(field, 1);
  }
  Bytes none = Written(false, [&](vkit::VStream& s) { return wWriteCritToStream(s, nullptr, 3); });
  EXPECT_EQ(none, (Bytes{0, 0}));

  // Path lengths of 6 and 65535 are refused before any entry is read.
  for (uint16_t length : {uint16_t(6), uint16_t(0xFFFF)}) {
    Bytes bad = {1, 0, 1, 0, uint8_t(length), uint8_t(length >> 8)};
    Reader r(bad, false);
    VDBQ7TableProxy* table = main;
    sWORD field = 9;
    EXPECT_EQ(wReadCritFromStream(r.s, 0, &table, &field), vkit::VE_UNKNOWN_ERROR);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(field, 0);
  }
  ClearApplicationTables();
}

TEST(CalcStreams, FormulasRoundTripAndLengthsAreChecked) {
  ASSERT_EQ(InitTokens(vkit::VString(std::string(Q7_SOURCE_DIR) + "/resources/ByteSwap.TXT")), 0);
  // A 16-byte header (kind, token byte count, stamp, two words, a long) and one token.
  const Bytes formula = {1, 0, 4, 0, 9, 0, 0, 0, 2, 0, 3, 0, 7, 0, 0, 0, 0, 0, 0, 0};
  char** h = nouvhandle(int(formula.size()));
  std::memcpy(*h, formula.data(), formula.size());
  for (bool swap : {false, true}) {
    Bytes b = Written(swap, [&](vkit::VStream& s) { return wWriteCalcToStream(s, h); });
    EXPECT_EQ(Bytes(*h, *h + formula.size()), formula);  // unchanged in memory
    EXPECT_EQ(b[swap ? 7 : 6], 4);                        // the token count in the stream's order
    Reader r(b, swap);
    char** back = nullptr;
    EXPECT_EQ(wReadCalcFromStream(r.s, 0, &back), vkit::VE_OK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Bytes(*back, *back + GetHandleSize(back)), formula);
    effhandle(back);
  }
  effhandle(h);

  Bytes none = Written(false, [&](vkit::VStream& s) { return wWriteCalcToStream(s, nullptr); });
  EXPECT_EQ(none, (Bytes{0, 0, 0, 0}));
  Reader empty(none, false);
  char** block = nullptr;
  EXPECT_EQ(wReadCalcFromStream(empty.s, 0, &block), vkit::VE_OK);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetHandleSize(block), 0);
  effhandle(block);

  Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
  Reader r(huge, false);
  EXPECT_NE(wReadCalcFromStream(r.s, 0, &block), vkit::VE_OK);
  EXPECT_EQ(block, nullptr);
}

}  // namespace
}  // namespace q7
