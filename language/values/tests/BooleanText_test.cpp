#include <gtest/gtest.h>

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/dates/BooleanText.h"
#include "language/values/forms/ValueEditing.h"
#include "language/values/runtime/CommandNames.h"
#include "language/values/text/LegacyText.h"

namespace q7 {
namespace {

using vkit::VString;

// Localized command names: the Boolean words are whatever the catalogue calls 214 and 215.
void FrenchNames(sLONG command, VString& out) {
  out = command == kCommandTrue ? VString("Vrai") : command == kCommandFalse ? VString("Faux") : VString();
}

class BooleanText : public ::testing::Test {
 protected:
  void SetUp() override { SetCommandNameSource(&FrenchNames); }
  void TearDown() override { SetCommandNameSource(nullptr); }
};

TEST_F(BooleanText, ReadsTheCatalogueWords) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"Vrai", true}, {"VRAI", true}, {"vrai", true}, {"Faux", false},
               {"True", false}, {"Vrai ", false}, {"", false}, {"1", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(EvalBool(VString(c.text)), c.expected) << c.text;
    uint8_t pascal[256];
    VStringToMacPString(VString(c.text), pascal, 256);
    short v = 7;
    evalbool(pascal, &v);
    EXPECT_EQ(v, c.expected ? 1 : 0) << c.text;
  }
}

TEST_F(BooleanText, WritesTheCatalogueWords) {
  const struct {
    short value;
    const char* expected;
  } cases[] = {{1, "Vrai"}, {-3, "Vrai"}, {0, "Faux"}};
  for (const auto& c : cases) {
    unsigned char pascal[81];
    strbool(c.value, pascal);
    EXPECT_EQ(MacPStringToVString(pascal).ToUTF8(), c.expected) << c.value;
  }
}

TEST_F(BooleanText, NoCatalogueMeansNoWords) {
  SetCommandNameSource(nullptr);
  EXPECT_FALSE(EvalBool(VString("")));  // the empty word must not make "" true
  unsigned char pascal[81] = {5, 'x'};
  strbool(1, pascal);
  EXPECT_EQ(pascal[0], 0);
}

TEST_F(BooleanText, EditsBooleanCellsAndElements) {
  champvar cell{};
  cell.fKind = kCV_Boolean;
  StringToChampVar(VString("vrai"), cell, -1, 0);
  EXPECT_TRUE(cell.GetBool());
  StringToChampVar(VString("anything"), cell, -1, 0);
  EXPECT_FALSE(cell.GetBool());

  champvar flags{};
  ASSERT_EQ(NewBoolArray(flags, 17), 0);
  StringToChampVar(VString("Vrai"), flags, 17, 0);  // the last element, in the third byte
  StringToChampVar(VString("Vrai"), flags, 0, 0);
  StringToChampVar(VString("Vrai"), flags, 18, 0);  // past the count: nothing
  for (sLONG i = 0; i <= 17; ++i) EXPECT_EQ(GetBoolFromArray(flags, i), i == 0 || i == 17) << i;
  StringToChampVar(VString("Faux"), flags, 17, 0);
  EXPECT_FALSE(GetBoolFromArray(flags, 17));
  DisposeCV(flags);
}

}  // namespace
}  // namespace q7
