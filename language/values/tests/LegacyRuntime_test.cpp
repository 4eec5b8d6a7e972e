#include <gtest/gtest.h>

#include "language/values/runtime/EntryAttributes.h"
#include "language/values/runtime/LegacyColors.h"
#include "language/values/runtime/ProcessNumbers.h"

using namespace q7;

TEST(LegacyColors, OldCol2NewTable) {
  struct Case {
    short fore, back;
    int32_t foreRGB, backRGB;
  } cases[] = {
      {0, 0, 0x000000, 0xFFFFFF},          // black on white: the background swaps 0 and 1
      {1, 1, 0xFFFFFF, 0x000000},
      {2, 7, 0xDD0806, 0xFCF305},
      {1000, 1001, -1, -2},                // automatic colours
      {256 + 3, 256 + 1, 0xEE0000, 0xFFFF00},
      {256 + 300, 100, 0x000000, 0x000000},  // outside the palette: its last entry (black)
  };
  for (const Case& c : cases) {
    int32_t f = 99, b = 99;
    OldCol2New(c.fore, c.back, &f, &b);
    EXPECT_EQ(f, c.foreRGB) << c.fore;
    EXPECT_EQ(b, c.backRGB) << c.back;
  }
  EXPECT_EQ(GetGlobalPalette().fCount, 256);
  RGBColor white{0xFFFE, 0xFFFE, 0xFFFE};
  EXPECT_EQ(RGB2Long(&white), 0xFFFFFF);
  EXPECT_EQ(RGB2Long(&GetGlobalPalette().fEntries[240]), 0xFFFFFF);
  EXPECT_EQ(RGB2Long(&GetGlobalPalette().fEntries[255]), 0);
}

namespace {
struct Counted : vkit::IRefCountable {
  static inline int sAlive = 0;
  Counted() { ++sAlive; }
  ~Counted() override { --sAlive; }
};
}  // namespace

TEST(EntryAttributes, DefaultsAreFreedAndOwnedReferencesReleased) {
  saisieatt** r = newsatt();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ((*r)->fChoiceListID, -1);
  EXPECT_EQ((*r)->fEnterable, 1);
  EXPECT_EQ((*r)->fLong, 1);
  delchecksatt(&r, false);
  EXPECT_EQ(r, nullptr);

  r = newsatt();
  (*r)->fChoiceListID = 12;
  (*r)->fRefs[1] = new Counted();
  delchecksatt(&r, false);
  ASSERT_NE(r, nullptr);  // not default: kept
  saisieatt** copy = newsatt(r);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((*copy)->fChoiceListID, 12);
  delsatt(&r);
  EXPECT_EQ(Counted::sAlive, 1);  // the copy still holds its reference
  delsatt(&copy);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(Counted::sAlive, 0);
  EXPECT_EQ(newsatt(nullptr), nullptr);
}

TEST(ProcessNumbers, MainTaskIsProcessZero) { EXPECT_EQ(processid(), 0); }
