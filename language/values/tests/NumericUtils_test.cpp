#include "language/values/numbers/NumericUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace q7;

TEST(NumericUtils, RoundingAndDefinedOverflow) {
  struct Case {
    double v;
    int longint;
    short integer;
  } cases[] = {
      {2.5, 2, 2},            // ties to even
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {1.4999, 1, 1},
      {40000, 40000, -25536},  // the low 16 bits
      {NAN, 0, 0},             // NaN gives 0
      {1e300, 0, 0},           // beyond the range: the low 32 bits (1e300 is a multiple of 2^32)
      {-1e300, 0, 0},
      {4294967297.0, 1, 1},
      {-4294967297.0, -1, -1},
      {2147483648.0, INT_MIN, 0},
      {HUGE_VAL, 0, 0},        // infinities give 0
      {2147483647.4, INT_MAX, -1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Num2Longint(&k.v), k.longint) << k.v;
    EXPECT_EQ(Num2Integer(&k.v), k.integer) << k.v;
  }
  double v = 2.7;
  SetRound(3);
  EXPECT_EQ(Num2Longint(&v), 2);
  SetRound(1);
  v = 2.1;
  EXPECT_EQ(Rint(&v), 3);
  SetRound(2);
  v = -2.1;
  EXPECT_EQ(Rint(&v), -3);
  SetRound(0);
  EXPECT_EQ(Rint(&v), -2);
  EXPECT_EQ(RealToLong(-7.9), -7);
}

TEST(NumericUtils, NanAwareMinMaxAndTests) {
  double a = 1, b = 2, n = NAN, inf = HUGE_VAL;
  EXPECT_EQ(maxr(&a, &b), 2);
  EXPECT_EQ(minr(&a, &b), 1);
  EXPECT_EQ(maxr(&n, &b), 2);
  EXPECT_EQ(minr(&a, &n), 1);
  EXPECT_TRUE(std::isnan(maxr(&n, &n)));
  EXPECT_TRUE(bonreel(&a));
  EXPECT_FALSE(bonreel(&inf));
  EXPECT_FALSE(bonreel(&n));
  EXPECT_TRUE(isundefreal(&n));
  EXPECT_FALSE(isundefreal(&inf));
  double x = 2, y = 10;
  EXPECT_EQ(XpwrY(&x, &y), 1024);
}
