#include "language/code/tokens/TokenCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace q7 {
namespace {

// Every byte of a source is non-zero and the destination starts zeroed, so the bytes that
// became non-zero are exactly the bytes copied. A few bytes (lengths, counts, subtypes)
// are set per case.
template <class Record>
Record Source(uint8_t kind, std::initializer_list<std::pair<int, uint8_t>> bytes = {}) {
  Record t;
  for (size_t i = 1; i < sizeof t.fBytes; ++i) t.fBytes[i] = uint8_t(1 + i % 250);
  t.fBytes[0] = kind;
  for (auto [at, value] : bytes) t.fBytes[at] = value;
  return t;
}

template <class Record>
std::vector<int> NonZero(const Record& r) {
  std::vector<int> v;
  for (size_t i = 1; i < sizeof r.fBytes; ++i)
    if (r.fBytes[i] != 0) v.push_back(int(i));
  return v;
}

std::vector<int> Ranges(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> v;
  for (auto [first, count] : ranges)
    for (int i = first; i < first + count; ++i) v.push_back(i);
  return v;
}

TEST(TokenCopy, ParsedTokenCopiesExactlyItsPayload) {
  const struct {
    champoper token;
    std::vector<int> copied;
  } cases[] = {
      {Source<champoper>(operation), Ranges({{1, 2}})},
      {Source<champoper>(fonction), Ranges({{1, 3}})},
      {Source<champoper>(parametre), Ranges({{1, 3}})},
      // The string subtype is 0, so byte 2 does not show.
      {Source<champoper>(constante, {{2, kCV_String}, {4, 255}}), Ranges({{1, 1}, {3, 257}})},
      {Source<champoper>(constante, {{2, kCV_Real}}), Ranges({{1, 11}})},
      {Source<champoper>(constante, {{2, kCV_Long8}}), Ranges({{1, 11}})},
      {Source<champoper>(constante, {{2, kCV_Date}}), Ranges({{1, 9}})},
      {Source<champoper>(constante, {{2, kCV_Long}}), Ranges({{1, 7}})},
      {Source<champoper>(constante, {{2, kCV_Time}}), Ranges({{1, 7}})},
      {Source<champoper>(constante, {{2, 99}}), Ranges({{1, 3}})},  // unknown subtype
      // Field: count 2 (high byte 0), then two steps; the longest path ends the record.
      {Source<champoper>(xcritere, {{6, 2}, {7, 0}}), Ranges({{1, 6}, {8, 4}})},
      {Source<champoper>(xcritere, {{6, 127}, {7, 0}}), Ranges({{1, 6}, {8, 254}})},
      {Source<champoper>(xcritere, {{6, 128}, {7, 0}}), Ranges({{1, 6}})},
      {Source<champoper>(xcritere, {{6, 0xFE}, {7, 0xFF}}), Ranges({{1, 7}})},  // -2
      {Source<champoper>(variab, {{2, 5}}), Ranges({{1, 7}})},
      {Source<champoper>(xproc, {{2, 0}}), Ranges({{1, 1}})},
      {Source<champoper>(externq7, {{2, 255}}), Ranges({{1, 257}})},
      {Source<champoper>(localvar, {{2, 3}}), Ranges({{1, 5}})},
      {Source<champoper>(globglobvar, {{2, 3}}), Ranges({{1, 5}})},
      {Source<champoper>(xconstant, {{2, 3}}), Ranges({{1, 5}})},
      {Source<champoper>(comment, {{4, 6}}), Ranges({{1, 10}})},
      {Source<champoper>(errchar, {{4, 255}}), Ranges({{1, 259}})},
      {Source<champoper>(codeSQL, {{4, 1}}), Ranges({{1, 5}})},
      {Source<champoper>(plusrien), Ranges({{1, 1}})},
      {Source<champoper>(tokenVariable), Ranges({{1, 1}})},
  };
  for (const auto& c : cases) {
    champoper to{};
    CopyChampOper(&c.token, &to);
    EXPECT_EQ(to.GetKind(), c.token.GetKind());
    EXPECT_EQ(NonZero(to), c.copied) << "kind " << int(c.token.GetKind());
    for (int i : c.copied) ASSERT_EQ(to.fBytes[i], c.token.fBytes[i]) << i;
  }
}

TEST(TokenCopy, RuntimeFormOfAParsedToken) {
  vardef reference;
  reference.fScope = 2;
  reference.fIndex = 7;
  reference.fIndex2 = -1;
  const struct {
    champoper token;
    uint8_t kind;
    std::vector<int> copied;
  } cases[] = {
      {Source<champoper>(operation), operation, Ranges({{1, 2}})},
      {Source<champoper>(parametre), parametre, Ranges({{1, 3}})},
      {Source<champoper>(xcritere, {{6, 127}, {7, 0}}), xcritere, Ranges({{1, 6}, {8, 254}})},
      {Source<champoper>(fonction), fonction, Ranges({{1, 1}})},
      {Source<champoper>(constante, {{2, kCV_Long}}), constante, Ranges({{1, 1}})},
      {Source<champoper>(xproc, {{2, 4}}), xproc, Ranges({{1, 1}})},
  };
  for (const auto& c : cases) {
    champoper_runtime to;
    CopyChampOper(&c.token, &to, reference, 0x01020304);
    EXPECT_EQ(to.GetKind(), c.kind);
    EXPECT_EQ(NonZero(to), c.copied) << "kind " << int(c.token.GetKind());
  }

  // The variable kinds become variable pointer tokens that read back as the reference.
  for (uint8_t kind : {variab, localvar, globglobvar}) {
    champoper token = Source<champoper>(kind, {{2, 255}});
    champoper_runtime to;
    CopyChampOper(&token, &to, reference, 0x01020304);
    EXPECT_EQ(to.GetKind(), tokenVariable);
    EXPECT_EQ(to.fBytes[1], token.fBytes[1]);
    vardef back;
    uint32_t owner = 0;
    ASSERT_TRUE(GetVarDef(&to, back, &owner));
    EXPECT_EQ(back.fScope, 2);
    EXPECT_EQ(back.fIndex, 7);
    EXPECT_EQ(back.fIndex2, -1);
    EXPECT_EQ(owner, 0x01020304u);
    EXPECT_EQ(0, std::memcmp(back.fName, token.fBytes + 2, 256));  // ends on the record's last byte
  }
}

}  // namespace
}  // namespace q7
