#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "language/values/runtime/VRectArray.h"
#include "language/values/runtime/VWordArray.h"

using namespace q7;

namespace {

std::vector<int16_t> Words(VWordArray& a) {
  std::vector<int16_t> v;
  for (int32_t i = 0; i < a.oGetNbElem(); ++i) v.push_back(a.GetWord(i));
  return v;
}

VWordArray& Fill(VWordArray& a, std::initializer_list<int16_t> values) {
  for (int16_t v : values) a.AddWord(v);
  return a;
}

}  // namespace

TEST(VArray, SortedAddKeepsOrderAndFinds) {
  VWordArray a(true);
  EXPECT_EQ(a.AddWord(5), 0);
  EXPECT_EQ(a.AddWord(3), 0);
  int32_t second = a.AddWord(5);
  EXPECT_TRUE(second == 1 || second == 2);
  EXPECT_EQ(Words(a), (std::vector<int16_t>{3, 5, 5}));
  int32_t found = a.FindWord(5);
  EXPECT_TRUE(found == 1 || found == 2);
  EXPECT_EQ(a.FindWord(4), -1);
  EXPECT_EQ(a.FindWord(-7), -1);
  int16_t four = 4;
  int32_t position = -9;
  EXPECT_FALSE(a.xDicoFind(&four, position));
  EXPECT_EQ(position, 1);  // the insertion point
}

TEST(VArray, InsertDeleteAndSpaces) {
  struct Case {
    const char* what;
    std::vector<int16_t> expected;
    void (*act)(VWordArray&);
  } cases[] = {
      {"insert at -5 goes first", {9, 1, 2, 3, 4, 5},
       [](VWordArray& a) { int16_t v = 9; EXPECT_TRUE(a.oInsertElem(&v, -5)); }},
      {"insert at the count appends", {1, 2, 3, 4, 5, 9},
       [](VWordArray& a) { int16_t v = 9; EXPECT_TRUE(a.oInsertElem(&v, 5)); }},
      {"insert in the middle", {1, 2, 9, 3, 4, 5},
       [](VWordArray& a) { int16_t v = 9; EXPECT_TRUE(a.oInsertElem(&v, 2)); }},
      {"delete 100 from 2 leaves two", {1, 2}, [](VWordArray& a) { a.oDeleteNElems(2, 100); }},
      {"delete run in the middle", {1, 4, 5}, [](VWordArray& a) { a.oDeleteNElems(1, 2); }},
      {"delete run outside is ignored", {1, 2, 3, 4, 5},
       [](VWordArray& a) { a.oDeleteNElems(5, 1); a.oDeleteNElems(-1, 2); a.oDeleteNElems(1, 0); }},
      {"delete one and the last", {2, 3, 4},
       [](VWordArray& a) { a.oDeleteElem(0); a.oDeleteLastElem(); a.oDeleteElem(7); a.oDeleteElem(-1); }},
      {"three zeroed spaces", {1, 2, 3, 4, 5, 0, 0, 0},
       [](VWordArray& a) { EXPECT_EQ(a.oAddNSpaces(3, true), 5); }},
      {"reinit empties", {}, [](VWordArray& a) { a.oReinitArray(); EXPECT_EQ(a.aGetMemUsage(), 0); }},
  };
  for (const Case& c : cases) {
    VWordArray a;
    Fill(a, {1, 2, 3, 4, 5});
    c.act(a);
    EXPECT_EQ(Words(a), c.expected) << c.what;
  }
}

TEST(VArray, SpacesOnAnArrayOfFourAndRoom) {
  VWordArray a;
  Fill(a, {7, 7, 7, 7});
  EXPECT_EQ(a.oAddNSpaces(3, true), 4);
  EXPECT_EQ(Words(a), (std::vector<int16_t>{7, 7, 7, 7, 0, 0, 0}));
  EXPECT_EQ(a.oReserveRoom(10, true), 0);
  EXPECT_EQ(a.GetCapacity(), 7 + 10 + 1);
  EXPECT_EQ(a.aGetMemUsage(), 2 * (7 + 10 + 1));
  EXPECT_EQ(a.oReserveRoom(1, false), 0);  // room already there: nothing changes
  EXPECT_EQ(a.GetCapacity(), 18);
  EXPECT_EQ(a.oAddNSpaces(-1, true), -1);
  EXPECT_EQ(a.oReserveRoom(0x7FFFFFF0, false), -108);  // beyond what a block may hold
  EXPECT_EQ(a.GetCapacity(), 18);
}

TEST(VArray, SortBothWaysAgainstTheStandardSort) {
  VWordArray small;
  Fill(small, {1, 3, 2});
  small.oSort(false);
  EXPECT_EQ(Words(small), (std::vector<int16_t>{3, 2, 1}));
  VWordArray none, one;
  none.oSort(true);
  Fill(one, {4}).oSort(true);
  EXPECT_EQ(Words(one), (std::vector<int16_t>{4}));

  std::mt19937 random(7);
  for (int n : {2, 17, 1000}) {
    for (bool ascending : {true, false}) {
      VWordArray a;
      std::vector<int16_t> expected;
      for (int i = 0; i < n; ++i) {
        int16_t v = int16_t(random() % 50 - 25);  // many equal elements
        a.AddWord(v);
        expected.push_back(v);
      }
      a.oSort(ascending);
      if (ascending) std::sort(expected.begin(), expected.end());
      else std::sort(expected.rbegin(), expected.rend());
      EXPECT_EQ(Words(a), expected) << n << ascending;
      EXPECT_EQ(a.GetLockCount(), 0);
    }
  }
}

TEST(VArray, LockingAndCopying) {
  VWordArray a;
  a.oUnlockArray();  // without a matching lock: nothing
  EXPECT_EQ(a.GetLockCount(), 0);
  a.oLockArray();
  a.oLockArray();
  a.oUnlockArray();
  EXPECT_EQ(a.GetLockCount(), 1);
  a.oReinitArray();
  EXPECT_EQ(a.GetLockCount(), 0);

  Fill(a, {3, 1, 2});
  VWordArray copy(true);
  Fill(copy, {9});
  EXPECT_TRUE(copy.CopyFrom(a));
  EXPECT_EQ(Words(copy), (std::vector<int16_t>{3, 1, 2}));  // not re-sorted
  VRectArray rects;
  EXPECT_TRUE(rects.CopyFrom(rects));
  EXPECT_FALSE(rects.CopyFrom(a));  // element sizes differ
  VWordArray empty;
  EXPECT_TRUE(copy.CopyFrom(empty));
  EXPECT_EQ(copy.oGetNbElem(), 0);
}

TEST(VArray, BaseOrderingIsIdentity) {
  VArray a(4, 2, 0);
  int32_t v = 42;
  EXPECT_EQ(a.oAddElem(&v), 0);
  EXPECT_EQ(a.oAddElem(&v), 1);
  EXPECT_EQ(a.oFindElem(&v), -1);  // an element equals only itself, in its own slot
  a.oLockArray();
  EXPECT_EQ(a.oFindElem(a.GetElemPtr(1)), 1);
  a.oUnlockArray();
  int32_t out = 0;
  a.oGetElem(1, &out);
  EXPECT_EQ(out, 42);
  out = 5;
  a.oGetElem(2, &out);  // outside: nothing copied
  EXPECT_EQ(out, 5);
}

TEST(VRectArray, SortedByTopThenLeft) {
  VRectArray a;
  a.AddRect({5, 9, 0, 0});
  a.AddRect({5, -3, 0, 0});
  a.AddRect({-1, 100, 0, 0});
  EXPECT_EQ(a.GetRect(0).top, -1);
  EXPECT_EQ(a.GetRect(1).left, -3);
  EXPECT_EQ(a.GetRect(2).left, 9);
  Rect probe{5, 9, 77, 77};  // only top and left order rectangles
  EXPECT_EQ(a.oFindElem(&probe), 2);
}
