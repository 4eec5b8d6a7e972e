#include <gtest/gtest.h>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/ConstStringHash.h"
#include "language/values/variables/TokenNames.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {
namespace {

struct Name {
  uint8_t fBytes[256];
  explicit Name(const char* text) { VStringToTokenName(vkit::VString(text), fBytes); }
  operator const uint8_t*() const { return fBytes; }
};

champvar Long(sLONG v) {
  champvar cv;
  BuildEmptyCV(kCV_Long, 0, cv);
  cv.SetLong(v);
  return cv;
}

class Variables : public ::testing::Test {
 protected:
  vkit::VRefPtr<vkit::VCollator> fCollator{vkit::AdoptRef(vkit::VCollator::Create("en"))};
  vkit::VRefPtr<VQ7Variables> fTable{vkit::AdoptRef(new VQ7Variables(true))};
};

TEST_F(Variables, OtherSpellingsAreFoundThroughTheCollatorWithoutBeingIndexed) {
  champvar v = Long(1);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("Count"), &v, 0), 0);
  size_t buffer = fTable->GetTokenBufferSize();
  champvar out;
  EXPECT_TRUE(fTable->GetValue(*fCollator, Name("COUNT"), &out));
  EXPECT_EQ(out.GetLong(), 1);
  EXPECT_EQ(fTable->GetTokenBufferSize(), buffer);
  // Temporary "$" names stay out of the token buffer.
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("$form_1_x"), &v, 0), 0);
  EXPECT_EQ(fTable->GetTokenBufferSize(), buffer);
  fTable->RemoveVariablesWithPrefix(*fCollator, "$form_1_");
  EXPECT_FALSE(fTable->GetValue(*fCollator, Name("$form_1_x")));
  EXPECT_TRUE(fTable->GetValue(*fCollator, Name("Count")));
}

TEST_F(Variables, NamesStayInCollatorOrderAsTheyAreAddedAndRemoved) {
  champvar v = Long(1);
  for (const char* n : {"delta", "Bravo", "alpha", "charlie", "tmp_b", "Echo", "tmp_a"})
    ASSERT_EQ(fTable->SetValue(*fCollator, Name(n), &v, 0), 0);
  // Another spelling of a name is the same variable, not a new one.
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("ALPHA"), &v, 0), 0);
  fTable->RemoveVariablesWithPrefix(*fCollator, "tmp_");
  std::vector<vkit::VString> names;
  fTable->GetVariableNames(names);
  std::vector<std::string> got;
  for (const auto& n : names) got.push_back(n.ToUTF8());
  EXPECT_EQ(got, (std::vector<std::string>{"alpha", "Bravo", "charlie", "delta", "Echo"}));
  EXPECT_EQ(fTable->GetCount(), 5u);
}

TEST_F(Variables, ShapeChangesWithAddedRemovedOrMovedVariables) {
  champvar v = Long(5);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("keep"), &v, 0), 0);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("tmp_a"), &v, 0), 0);
  const uint64_t shape = fTable->GetShape();
  v = Long(6);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("keep"), &v, 0), 0);
  EXPECT_EQ(fTable->GetShape(), shape);  // a value changed in place: records stay where they are
  // A removed indexed name is gone from the index too (no lookup reaches the deleted record).
  fTable->RemoveVariablesWithPrefix(*fCollator, "tmp_");
  EXPECT_NE(fTable->GetShape(), shape);
  EXPECT_EQ(fTable->GetVariableAttributedValue(*fCollator, Name("tmp_a")), nullptr);
  const uint64_t afterRemove = fTable->GetShape();
  v = Long(1);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("added"), &v, 0), 0);
  EXPECT_NE(fTable->GetShape(), afterRemove);
}

TEST_F(Variables, StampsCountRealChanges) {
  champvar v = Long(5);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("n"), &v, 0), 0);
  uint32_t stamp = 0;
  fTable->GetValue(*fCollator, Name("n"), nullptr, nullptr, nullptr, &stamp);
  EXPECT_EQ(stamp, 1u);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("n"), &v, 0), 0);
  fTable->GetValue(*fCollator, Name("n"), nullptr, nullptr, nullptr, &stamp);
  EXPECT_EQ(stamp, 1u);  // the same integer again is no change
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("n"), &v, 1), 0);
  fTable->GetValue(*fCollator, Name("n"), nullptr, nullptr, nullptr, &stamp);
  EXPECT_EQ(stamp, 2u);  // flag 1 counts it anyway
  EXPECT_EQ(fTable->SetValue(*fCollator, Name("missing"), nullptr, 0), -1);
  EXPECT_FALSE(fTable->GetValue(*fCollator, Name("missing")));
  EXPECT_EQ(fTable->ReplaceValue(*fCollator, Name("made"), nullptr), 0);
  EXPECT_TRUE(fTable->GetValue(*fCollator, Name("made")));
}

TEST_F(Variables, DeclaredKindsAreFrozen) {
  EXPECT_EQ(fTable->DefineVariable(*fCollator, Name("t"), kCV_Text, 0), -5);  // legacy text in Unicode mode
  EXPECT_EQ(fTable->DefineVariable(*fCollator, Name("a"), kCV_ArrayLong, 0), -5);
  ASSERT_EQ(fTable->DefineVariable(*fCollator, Name("i"), kCV_Long, 0), 0);
  champvar real;
  BuildEmptyCV(kCV_Real, 0, real);
  real.SetReal(2.5);
  ASSERT_EQ(fTable->SetValue(*fCollator, Name("i"), &real, 4), 0);
  champvar out;
  bool frozen = false;
  fTable->GetValue(*fCollator, Name("i"), &out, &frozen);
  EXPECT_TRUE(frozen);
  EXPECT_EQ(out.GetKind(), kCV_Long);
}

TEST(ConstStringHash, LongNamesHashOnTheirFirstAndLastEightBytes) {
  Name a("abcdefgh_middle_one_12345678"), b("abcdefgh_other_middle_12345678");
  Name c("abcdefgh_middle_one_12345678"), shortA("short"), shortB("shorT");
  b.fBytes[0] = a.fBytes[0];  // same length
  std::memcpy(b.fBytes + 1, "abcdefgh_other_midd_12345678", a.fBytes[0]);
  EXPECT_EQ(ComputeConstStringPtrHash(a), ComputeConstStringPtrHash(b));
  EXPECT_EQ(ComputeConstStringPtrHash(a), ComputeConstStringPtrHash(c));
  EXPECT_NE(ComputeConstStringPtrHash(shortA), ComputeConstStringPtrHash(shortB));
  uint8_t empty[1] = {0};
  EXPECT_EQ(ComputeConstStringPtrHash(empty), 0u);
}

}  // namespace
}  // namespace q7

#include "language/values/variables/VQ7TokenStringMap.h"

namespace {

int gConversions = 0;
void CountingConverter(const unsigned char* text, vkit::VString& out) {
  ++gConversions;
  out = vkit::VString(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

TEST(TokenStringMap, ConvertsEachTextOnceAndSurvivesGrowth) {
  gConversions = 0;
  q7::VQ7TokenStringMap map(CountingConverter);
  const unsigned char hello[] = {5, 'h', 'e', 'l', 'l', 'o'};
  const unsigned char other[] = {5, 'h', 'e', 'l', 'l', 'O'};
  EXPECT_EQ(map.GetString(hello).ToUTF8(), "hello");
  EXPECT_EQ(map.GetString(other).ToUTF8(), "hellO");  // case counts
  // Enough texts to move the block several times; the first ones are still found.
  unsigned char text[256];
  for (int i = 0; i < 200; ++i) {
    text[0] = 200;
    std::memset(text + 1, 'a' + i % 26, 200);
    std::snprintf(reinterpret_cast<char*>(text + 1), 8, "%d", i);
    map.GetString(text);
  }
  int before = gConversions;
  EXPECT_EQ(map.GetString(hello).ToUTF8(), "hello");
  EXPECT_EQ(gConversions, before);
  EXPECT_EQ(map.GetCount(), 202u);
  const unsigned char empty[] = {0};
  EXPECT_EQ(map.GetString(empty).ToUTF8(), "");
  EXPECT_EQ(map.GetString(empty).ToUTF8(), "");
  EXPECT_EQ(map.GetCount(), 203u);
}

}  // namespace
