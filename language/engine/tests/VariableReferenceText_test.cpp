// Pointers read from the text of a variable reference: the method code layer's reader
// under VQ7Pointer::CreateFromString.
#include <string>

#include <gtest/gtest.h>

#include "data/tests/TestStructure.h"
#include "language/code/parser/VariableReferenceText.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {
namespace {

class VariableReferenceTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVariableReferenceReader(&ReadVariableReference);
    vkit::DBQ7StructureDef def;
    def.fTables = {test::TestTableDef("Invoices", {{"Number"}, {"Total"}})};
    fStructure = std::make_unique<test::TestStructure>(def);
  }
  void TearDown() override {
    SetVariableReferenceReader(nullptr);
    ClearApplicationTables();
  }
  std::unique_ptr<test::TestStructure> fStructure;
};

TEST_F(VariableReferenceTextTest, VariablesWithAndWithoutElements) {
  struct Case {
    const char* fText;
    uint8_t fScope;
    const char* fName;
    sLONG fIndex1, fIndex2;
  } cases[] = {
      {"count", 1, "count", -1, -1},
      {"count{3}", 1, "count", 3, -1},
      {"$lines", 0, "lines", -1, -1},
      {"$lines{7}", 0, "lines", 7, -1},
      {"<>list", 2, "list", -1, -1},
      {"<>list{2}{5}", 2, "list", 2, 5},
      {"grid{2.9}{0}", 1, "grid", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fText);
    sWORD err = -1;
    vkit::VRefPtr<VQ7Pointer> p = vkit::AdoptRef(VQ7Pointer::CreateFromString(nullptr, vkit::VString(c.fText), &err));
    EXPECT_EQ(err, 0);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->IsVariable());
    EXPECT_EQ(p->GetScope(), c.fScope);
    const uint8_t* name = p->GetTokenName();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), c.fName);
    EXPECT_EQ(p->GetIndex1(), c.fIndex1);
    EXPECT_EQ(p->GetIndex2(), c.fIndex2);
  }
}

TEST_F(VariableReferenceTextTest, EverythingElseGivesNone) {
  struct Case {
    const char* fText;
    sWORD fError;
  } cases[] = {
      {"", 0},
      {"[Invoices]Total", 77},
      {"[Invoices]", 77},
      {"count+1", 77},
      {"count{1}+1", 77},
      {"count{i}", 77},
      {"count{1}{2}{3}", 77},
      {"12", 77},
      {"\"text\"", 77},
      {"(((", 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fText);
    sWORD err = -1;
    VQ7Pointer* p = VQ7Pointer::CreateFromString(nullptr, vkit::VString(c.fText), &err);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(err, c.fError);
    if (p) p->Release();
  }
}

TEST_F(VariableReferenceTextTest, WithoutATokenizerNothingIsRead) {
  SetVariableReferenceReader(nullptr);
  sWORD err = 0;
  EXPECT_EQ(VQ7Pointer::CreateFromString(nullptr, vkit::VString("count"), &err), nullptr);
  EXPECT_EQ(err, -108);
}

}  // namespace
}  // namespace q7
