#include "language/values/arrays/RuntimeTokenCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "language/values/cell/ChampVar.h"

namespace q7 {
namespace {

// A source token whose every byte after the kind is non-zero, and a zeroed destination:
// the bytes that became non-zero are exactly the bytes copied. The name length of kind 9
// may be cut, so it is checked apart.
champoper_runtime Source(uint8_t kind) {
  champoper_runtime t;
  for (int i = 1; i < champoper_runtime::kSize; ++i) t.fBytes[i] = uint8_t(1 + i % 250);
  t.fBytes[0] = kind;
  return t;
}

std::vector<int> CopiedBytes(const champoper_runtime& from) {
  champoper_runtime to;
  CopyChampOper(&from, &to);
  std::vector<int> copied;
  for (int i = 1; i < champoper_runtime::kSize; ++i) {
    if (to.fBytes[i] == 0 || (from.GetKind() == kTokenRuntimeVariable && i == 2)) continue;
    EXPECT_EQ(to.fBytes[i], from.fBytes[i]) << i;
    copied.push_back(i);
  }
  EXPECT_EQ(to.fBytes[0], from.fBytes[0]);
  return copied;
}

std::vector<int> Range(int first, int count) {
  std::vector<int> r;
  for (int i = first; i < first + count; ++i) r.push_back(i);
  return r;
}

std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> r;
  for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST(RuntimeTokenCopy, CopiesThePayloadOfEachKind) {
  champoper_runtime field = Source(3);
  StorePacked(field.fBytes + 6, sWORD(3));
  champoper_runtime hugeField = Source(3);
  StorePacked(hugeField.fBytes + 6, sWORD(500));  // does not fit the record: no steps
  champoper_runtime negativeField = Source(3);
  StorePacked(negativeField.fBytes + 6, sWORD(-2));
  champoper_runtime variable = Source(kTokenRuntimeVariable);
  variable.fBytes[2] = 40;  // a name longer than the form holds: cut to 31
  champoper_runtime pointer = Source(kTokenVariable);
  pointer.fBytes[16] = 255;  // the longest name ends on the record's last byte

  champoper_runtime op = Source(0), parameter = Source(13), constant = Source(2);
  const struct {
    const champoper_runtime* token;
    std::vector<int> copied;
  } cases[] = {
      {&op, Join({{1, 2}})},
      {&parameter, Join({{1}, Range(2, 2)})},
      {&field, Join({{1}, Range(2, 5), Range(8, 6)})},  // the count 3 has a zero high byte
      {&hugeField, Join({{1}, Range(2, 6)})},
      {&negativeField, Join({{1}, Range(2, 6)})},
      {&variable, Join({{1}, Range(3, 31), Range(34, 5), Range(40, 4)})},
      {&pointer, Join({{1}, Range(2, 14), Range(16, 256)})},
      {&constant, Join({{1}})},  // constants are not runtime operands
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopiedBytes(*c.token), c.copied) << int(c.token->GetKind());
  }
}

TEST(RuntimeTokenCopy, VariableNamesAreCutToTheirForm) {
  champoper_runtime variable = Source(kTokenRuntimeVariable);
  variable.fBytes[2] = 40;
  champoper_runtime copy;
  CopyChampOper(&variable, &copy);
  vardef reference;
  uint32_t owner = 0;
  ASSERT_TRUE(GetVarDef(&copy, reference, &owner));
  EXPECT_EQ(reference.fName[0], kRuntimeVariableNameMax);
  EXPECT_EQ(0, std::memcmp(reference.fName + 1, variable.fBytes + 3, kRuntimeVariableNameMax));
  EXPECT_EQ(owner, LoadPacked<uint32_t>(variable.fBytes + 40));
}

}  // namespace
}  // namespace q7
