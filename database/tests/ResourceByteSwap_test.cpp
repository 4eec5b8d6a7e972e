// Conversion of resources by type between the two byte orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "database/resources/ResourceByteSwap.h"
#include "database/security/LegacyUsersBlock.h"

namespace q7::test {

using namespace vkit;

namespace {

// Bytes 0, 1, 2, ... n-1.
std::vector<uint8_t> Ramp(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i);
  return v;
}

std::vector<std::pair<size_t, size_t>> Spans(size_t from, size_t to, size_t width) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t at = from; at + width <= to; at += width) spans.emplace_back(at, width);
  return spans;
}

TEST(ResourceByteSwap, ConvertsByType) {
  struct Case {
    const char* fType;
    size_t fSize;
    std::vector<std::pair<size_t, size_t>> fSpans;
  };
  std::vector<std::pair<size_t, size_t>> cust = Spans(0, 40, 2);
  cust.insert(cust.end(), {{40, 4}, {44, 4}});
  for (auto s : Spans(48, 60, 2)) cust.push_back(s);
  const Case cases[] = {
      {"FLTR", 10, {{0, 2}}},
      {"FLT3", 10, {}},                       // not a known type
      {"CUST", 60, cust},                     // 20 words, 2 longs, 6 words
      {"ExtW", 80, {{0, 4}, {40, 4}}},        // the first long of each 40-byte record
      {"ExtW", 79, {{0, 4}}},                 // an incomplete record is left
      {"WQCA", 200, {}},                      // nothing beyond the first 288 bytes
      {"WQCA", 292, {{288, 2}, {290, 2}}},
      {"Q7Q7", 10, {{0, 4}, {4, 4}}},         // all longs, a remainder is left
      {"LANG", 5, {{0, 2}, {2, 2}}},          // all words
      {"Q7SH", 8, {{0, 4}}},
      {"MMQ7", 40, {{32, 2}}},
      {"Styl", 40, {{32, 2}, {34, 2}}},
      {"VEQ7", 8, {{0, 2}, {2, 2}}},
      {"MSTL", 14, Spans(0, 12, 2)},
      {"TOOL", 30, {{0, 2}, {2, 4}, {6, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}}},
      {"cdQ7", 16, {{0, 4}, {4, 4}, {8, 2}, {10, 4}}},
      {"euro", 17, {{0, 8}, {8, 8}}},
      {"EtiQ", 20, Spans(0, 16, 2)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data = Ramp(c.fSize);
    uLONG type = FourCC(*reinterpret_cast<const char(*)[5]>(c.fType));
    EXPECT_EQ(1, myAppByteSwapByResType(true, type, 0, sLONG(data.size()), data.data()));
    std::vector<uint8_t> expected = Ramp(c.fSize);
    for (auto [at, width] : c.fSpans) std::reverse(expected.begin() + long(at), expected.begin() + long(at + width));
    EXPECT_EQ(expected, data) << c.fType << " " << c.fSize;
  }
}

TEST(ResourceByteSwap, CountedRecordsUseTheNativeCountAndStayInside) {
  // A bundle: a word count, then entries of one long and two words.
  const uint8_t big[] = {0, 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6};
  std::vector<uint8_t> data(big, big + sizeof big);
  myAppByteSwapByResType(true, FourCC("QBNX"), 0, sLONG(data.size()), data.data());
  uint16_t count;
  memcpy(&count, data.data(), 2);
  EXPECT_EQ(2, count);
  uint32_t first;
  memcpy(&first, data.data() + 2, 4);
  EXPECT_EQ(1u, first);
  myAppByteSwapByResType(false, FourCC("QBNX"), 0, sLONG(data.size()), data.data());
  EXPECT_EQ(std::vector<uint8_t>(big, big + sizeof big), data);
  // A count past the end converts only the whole entries there are.
  const uint8_t tooMany[] = {0, 9, 0, 0, 0, 1, 0, 2, 0, 3, 0xEE};
  data.assign(tooMany, tooMany + sizeof tooMany);
  myAppByteSwapByResType(true, FourCC("QBNX"), 0, sLONG(data.size()), data.data());
  EXPECT_EQ(0xEE, data.back());
  memcpy(&first, data.data() + 2, 4);
  EXPECT_EQ(1u, first);
  // 'RegS' with a record count of 1000 and one record's room.
  std::vector<uint8_t> regs(48 + 268);
  regs[43] = 0xE8;
  regs[42] = 0x03;  // 1000, big-endian, at 40
  myAppByteSwapByResType(true, FourCC("RegS"), 0, sLONG(regs.size()), regs.data());
  uint32_t records;
  memcpy(&records, regs.data() + 40, 4);
  EXPECT_EQ(1000u, records);
}

TEST(ResourceByteSwap, TheRegisteredTypesAreTheFixedList) {
  auto types = GetRegisteredResourceTypes();
  ASSERT_GE(types.size(), 230u);
  EXPECT_EQ(FourCC("Micn"), types.front());
  EXPECT_EQ(FourCC("DBSt"), types.back());
}

TEST(ResourceByteSwap, UsersAndGroupsComeOutScrambled) {
  LegacyUsersBlock block;
  block.fUsers.resize(1);
  block.fUsers[0].fName = VString("Ann");
  block.fUsers[0].fUseCount = 7;
  block.fGroups.resize(1);
  block.fGroups[0].fName = VString("Staff");
  block.fGroups[0].fMembers = {1};
  std::vector<uint8_t> native = BuildLegacyUsersBlock(block);
  std::vector<uint8_t> data = native;
  SwapPAQ7_60(false, sLONG(data.size()), data.data());  // to big-endian, still scrambled
  EXPECT_FALSE(GetSwapError());
  EXPECT_NE(native, data);
  SwapPAQ7_60(true, sLONG(data.size()), data.data());
  EXPECT_FALSE(GetSwapError());
  EXPECT_EQ(native, data);
  data.push_back(0);  // bytes left at the end
  SwapPAQ7_60(true, sLONG(data.size()), data.data());
  EXPECT_TRUE(GetSwapError());
}

}  // namespace

}  // namespace q7::test
