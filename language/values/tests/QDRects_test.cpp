#include "language/values/runtime/QDRects.h"

#include <gtest/gtest.h>

using namespace q7;

TEST(QDRects, InsetOffsetAndWrap) {
  struct Case {
    int16_t dh, dv;
    Rect expected;
  } insets[] = {{6, 6, {0, 0, 0, 0}}, {5, 5, {5, 5, 5, 5}}, {-2, 1, {1, -2, 9, 12}}};
  for (const Case& c : insets) {
    Rect r;
    QDSetRect(&r, 0, 0, 10, 10);
    QDInsetRect(&r, c.dh, c.dv);
    EXPECT_EQ(r, c.expected) << c.dh;
  }
  Rect r{0, 32760, 10, 32767};
  QDOffsetRect(&r, 10, 0);
  EXPECT_EQ(r.left, -32766);  // 16-bit wrap, defined
}

TEST(QDRects, IntersectionsPointsAndUnions) {
  Rect a{0, 0, 10, 10}, edge{10, 0, 20, 10}, over{5, 5, 15, 15}, out{1, 1, 1, 1};
  EXPECT_FALSE(QDSectRect(&a, &edge, &out));
  EXPECT_EQ(out, (Rect{0, 0, 0, 0}));
  EXPECT_TRUE(QDSectRect(&a, &over, &out));
  EXPECT_EQ(out, (Rect{5, 5, 10, 10}));
  EXPECT_TRUE(QDSectRect(&a, &over, nullptr));
  QDUnionRect(&a, &over, &out);
  EXPECT_EQ(out, (Rect{0, 0, 15, 15}));
  EXPECT_TRUE(QDPtInRect(Point{0, 0}, &a));
  EXPECT_FALSE(QDPtInRect(Point{10, 5}, &a));
  EXPECT_FALSE(QDPtInRect(Point{5, 10}, &a));
  QDPt2Rect(Point{10, 20}, Point{5, 30}, &out);
  EXPECT_EQ(out, (Rect{5, 20, 10, 30}));
  EXPECT_TRUE(QDEmptyRect(&edge) == false);
  Rect empty{5, 5, 5, 9};
  EXPECT_TRUE(QDEmptyRect(&empty));
}
