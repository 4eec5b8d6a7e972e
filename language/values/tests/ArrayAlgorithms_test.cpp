#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "language/values/algorithms/ArraySearch.h"
#include "language/values/algorithms/ArraySort.h"
#include "language/values/algorithms/ArrayStatistics.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/tests/CellTestHelpers.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VReal.h"

namespace q7 {
namespace {

using test::Cell;

// An owning array cell for the tests.
struct Array {
  champvar cv;
  Array() { BuildEmptyCV(kCV_Undefined, 0, cv); }
  ~Array() { effcv(cv); }
};

template <class T>
void Fill(Array& a, uint8_t kind, const std::vector<T>& values) {
  ASSERT_EQ(NewArray(a.cv, kind, 0, sLONG(values.size())), 0);
  char** b = a.cv.GetBlock();
  for (size_t i = 0; i < values.size(); ++i)
    StorePacked(ArrayElementPtr(b, kind, sLONG(sizeof(T)), sLONG(i + 1)), values[i]);
}
template <class T>
std::vector<T> Elements(const Array& a) {
  std::vector<T> out;
  for (sLONG i = 1; i <= a.cv.GetCount(); ++i)
    out.push_back(LoadPacked<T>(ArrayElementPtr(a.cv.GetBlock(), a.cv.GetKind(), sLONG(sizeof(T)), i)));
  return out;
}
void FillUnicode(Array& a, const std::vector<const char*>& texts) {
  ASSERT_EQ(NewStrUnicodeArray(a.cv, 0), 0);
  for (const char* t : texts) ASSERT_EQ(AddStringToArray(a.cv, vkit::VString(t)), 0);
}
void FillText(Array& a, const std::vector<const char*>& texts) {  // nullptr: no text block
  ASSERT_EQ(NewStrArray(a.cv, sLONG(texts.size())), 0);
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i]) {
      ASSERT_TRUE(SetStringInArray(a.cv, sLONG(i + 1), vkit::VString(texts[i])));
    }
}
std::string ElementText(const Array& a, sLONG i) {
  vkit::VString s;
  GetStringFromArray(a.cv, i, s);
  std::string out;
  for (auto c : s.View()) out += char(c);
  return out;
}

TEST(ArraySort, KeysDirectionsAndPassengers) {
  Array key, passenger;
  Fill<sLONG>(key, kCV_ArrayLong, {3, 1, 2});
  FillUnicode(passenger, {"a", "b", "c"});
  SortTwoArrayCV(key.cv, passenger.cv, true, nullptr);
  EXPECT_EQ(Elements<sLONG>(key), (std::vector<sLONG>{1, 2, 3}));
  EXPECT_EQ(ElementText(passenger, 1) + ElementText(passenger, 2) + ElementText(passenger, 3), "bca");
  SortOneArrayCV(key.cv, false, nullptr);
  EXPECT_EQ(Elements<sLONG>(key), (std::vector<sLONG>{3, 2, 1}));
}

TEST(ArraySort, StableOverSeveralKeysAndShortPassengersStay) {
  Array k1, k2, tag, shortOne;
  Fill<sWORD>(k1, kCV_ArrayShort, {2, 1, 2, 1, 2});
  Fill<Real>(k2, kCV_ArrayReal, {5, 7, NAN, 7, 1});
  Fill<sLONG>(tag, kCV_ArrayLong, {1, 2, 3, 4, 5});
  Fill<sLONG>(shortOne, kCV_ArrayLong, {9, 8});
  char** arrays = nouvhandle(4 * kArrayRecordSize);
  const champvar* cells[] = {&k1.cv, &k2.cv, &tag.cv, &shortOne.cv};
  for (int i = 0; i < 4; ++i) StoreRow(*arrays + i * kArrayRecordSize, *cells[i]);
  SortArrayKey keys[] = {{0, 1}, {1, 0}};
  sortarraysLink link;
  link.fArrayCount = 4;
  link.fArrays = arrays;
  link.fKeyCount = 2;
  link.fKeys = keys;
  EXPECT_EQ(QuickSortArrayCV(link), 0);
  effhandle(arrays);
  EXPECT_EQ(link.fCount, 5);
  EXPECT_EQ(link.fOrder, nullptr);
  // k1 ascending, then k2 descending; equal 7s keep 2 before 4; the NaN decides nothing
  // and stays where the stable merge puts it.
  EXPECT_EQ(Elements<sLONG>(tag), (std::vector<sLONG>{2, 4, 1, 3, 5}));
  EXPECT_EQ(Elements<sLONG>(shortOne), (std::vector<sLONG>{9, 8}));
}

// One integer key is merged straight from its block: the same stable order both ways,
// equal keys keeping their passengers' order, for every integer kind.
template <class T>
void CheckIntegerKeys(uint8_t kind) {
  const std::vector<T> keys = {5, -3, 5, 0, -3, 7, 5, 0};
  for (bool ascending : {true, false}) {
    Array key, tag;
    Fill<T>(key, kind, keys);
    Fill<sLONG>(tag, kCV_ArrayLong, {1, 2, 3, 4, 5, 6, 7, 8});
    SortTwoArrayCV(key.cv, tag.cv, ascending, nullptr);
    std::vector<std::pair<T, sLONG>> want;
    for (size_t i = 0; i < keys.size(); ++i) want.emplace_back(keys[i], sLONG(i + 1));
    std::stable_sort(want.begin(), want.end(), [&](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    std::vector<T> wantKeys;
    std::vector<sLONG> wantTags;
    for (auto& [k, t] : want) {
      wantKeys.push_back(k);
      wantTags.push_back(t);
    }
    EXPECT_EQ(Elements<T>(key), wantKeys) << int(kind) << ascending;
    EXPECT_EQ(Elements<sLONG>(tag), wantTags) << int(kind) << ascending;
  }
}

TEST(ArraySort, IntegerKeysStableBothWays) {
  CheckIntegerKeys<sWORD>(kCV_ArrayShort);
  CheckIntegerKeys<sLONG>(kCV_ArrayLong);
  CheckIntegerKeys<sLONG>(kCV_ArrayTime);
  CheckIntegerKeys<sLONG8>(kCV_ArrayLong8);
}

TEST(ArraySort, LegacyTextsWithoutBlockComeFirst) {
  Array texts;
  FillText(texts, {"b", nullptr, "a"});
  SortOneArrayCV(texts.cv, true, nullptr);
  EXPECT_EQ(ElementText(texts, 1), "");
  EXPECT_EQ(ElementText(texts, 2), "a");
  EXPECT_EQ(ElementText(texts, 3), "b");
}

TEST(ArraySort, LargeArraysSortAndBooleansMoveAsBits) {
  Array key, flags;
  std::vector<sLONG> values;
  for (sLONG i = 0; i < 5000; ++i) values.push_back((i * 7919) % 5000);
  Fill<sLONG>(key, kCV_ArrayLong, values);
  ASSERT_EQ(NewBoolArray(flags.cv, 5000), 0);
  for (sLONG i = 1; i <= 5000; ++i) SetBit(*flags.cv.GetBlock(), i, values[i - 1] % 2 == 0);
  SortTwoArrayCV(key.cv, flags.cv, true, nullptr);
  auto sorted = Elements<sLONG>(key);
  for (sLONG i = 0; i < 5000; ++i) {
    ASSERT_EQ(sorted[i], i);
    ASSERT_EQ(GetBit(*flags.cv.GetBlock(), i + 1), i % 2 == 0);
  }
}

struct FindCase {
  const char* name;
  bool sorted;
  bool wantCount;
  bool wantFound;
  sLONG value;
  sLONG index;
  sLONG count;
  bool found;
};

TEST(ArraySearch, SortedAndSequentialLongSearch) {
  Array a;
  Fill<sLONG>(a, kCV_ArrayLong, {1, 3, 5, 5, 7});
  const FindCase cases[] = {
      {"binary with count", true, true, false, 5, 3, 2, true},
      {"binary miss with found: insertion point", true, false, true, 4, 3, 0, false},
      {"binary past the end", true, false, true, 9, 6, 0, false},
      {"binary miss without found", true, false, false, 4, -1, 0, false},
      {"sequential with count", false, true, false, 5, 3, 2, true},
      {"sequential miss", false, true, true, 4, -1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sLONG index = 99, count = 99;
    bool found = !c.found;
    champvar v = test::LongCell(c.value);
    EXPECT_EQ(FindCVInArray(a.cv, v, 1, index, c.wantCount ? &count : nullptr, nullptr, c.sorted, true,
                            c.wantFound ? &found : nullptr),
              0);
    EXPECT_EQ(index, c.index);
    if (c.wantCount) {
      EXPECT_EQ(count, c.count);
    }
    if (c.wantFound) {
      EXPECT_EQ(found, c.found);
    }
  }
}

TEST(ArraySearch, DescendingBinarySearch) {
  Array a;
  Fill<sLONG>(a, kCV_ArrayLong, {9, 7, 7, 2});
  sLONG index, count;
  champvar v = test::LongCell(7);
  EXPECT_EQ(FindCVInArray(a.cv, v, 1, index, &count, nullptr, true, false, nullptr), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(count, 2);
}

TEST(ArraySearch, KindRules) {
  Array reals, shorts, texts, unicode, pictures;
  Fill<Real>(reals, kCV_ArrayReal, {1.0, 2.0});
  Fill<sWORD>(shorts, kCV_ArrayShort, {1, 2});
  FillText(texts, {"abc", "xyz", "abd"});
  FillUnicode(unicode, {"zz", "abc"});
  ASSERT_EQ(NewPictArray(pictures.cv, 1), 0);
  sLONG index, count;
  champvar near = test::RealCell(2.0000005), far = test::RealCell(2.00001);
  EXPECT_EQ(FindCVInArray(reals.cv, near, 0, index, nullptr, nullptr, false, true, nullptr), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(FindCVInArray(reals.cv, far, 0, index, nullptr, nullptr, true, true, nullptr), 0);
  EXPECT_EQ(index, -1);
  champvar wide = test::LongCell(65538);
  EXPECT_EQ(FindCVInArray(shorts.cv, wide, 1, index, nullptr, nullptr, false, true, nullptr), 0);
  EXPECT_EQ(index, 2);
  champvar pattern = test::StringCell("ab@");
  EXPECT_EQ(FindCVInArray(texts.cv, pattern, 1, index, &count, nullptr, false, true, nullptr), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(count, 2);
  // A wildcard key is searched sequentially even in an array said to be sorted.
  champvar upattern = test::UnicodeCell("ab@");
  EXPECT_EQ(FindCVInArray(unicode.cv, upattern, 1, index, nullptr, nullptr, true, true, nullptr), 0);
  EXPECT_EQ(index, 2);
  effcv(upattern);
  EXPECT_EQ(FindCVInArray(pictures.cv, wide, 1, index, nullptr, nullptr, false, true, nullptr), kDS_WrongKind);
  EXPECT_EQ(FindCVInArray(shorts.cv, wide, -1, index, nullptr, nullptr, false, true, nullptr), kDS_OutOfRange);
  EXPECT_EQ(FindCVInArray(shorts.cv, wide, 50, index, nullptr, nullptr, true, true, nullptr), 0);
  EXPECT_EQ(index, -1);
}

TEST(ArraySearch, ShortForms) {
  Array longs, reals, texts, unicode;
  Fill<sLONG>(longs, kCV_ArrayLong, {4, -7, 4});
  Fill<Real>(reals, kCV_ArrayReal, {0.5, 4.0});
  FillText(texts, {"one", "two"});
  FillUnicode(unicode, {"one", "two"});
  EXPECT_EQ(FindLongInArray(longs.cv, 4, 0), 1);
  EXPECT_EQ(FindLongInArray(longs.cv, 4, 2), 3);
  EXPECT_EQ(FindLongInArray(longs.cv, 4, 4), -1);
  EXPECT_EQ(FindRealInArray(longs.cv, -7.9, 1), 2);
  EXPECT_EQ(FindShortInArray(reals.cv, 4, 1), 2);
  EXPECT_EQ(FindStringInArray(texts.cv, vkit::VString("tw@"), 1, nullptr), 2);
  EXPECT_EQ(FindStringInArray(unicode.cv, reinterpret_cast<const uint8_t*>("\3two"), 1, nullptr), 2);
  EXPECT_EQ(FindStringInArray(longs.cv, vkit::VString("4"), 1, nullptr), -1);
}

Real RealStat(const champvar& a, sLONG f, int* err = nullptr) {
  vkit::VValueSingle* v = nullptr;
  int e = ComputeArrayStatistics(a, f, nullptr, &v);
  if (err) *err = e;
  std::unique_ptr<vkit::VValueSingle> owned(v);
  auto* r = dynamic_cast<vkit::VReal*>(v);
  return r ? r->GetReal() : -12345;
}

TEST(ArrayStatistics, NumbersTimesAndOtherKinds) {
  Array longs, empty, big, times, pictures, bools;
  Fill<sLONG>(longs, kCV_ArrayLong, {1, 2, 3, 4});
  Fill<Real>(empty, kCV_ArrayReal, {});
  Fill<sLONG>(big, kCV_ArrayLong, {50000});
  Fill<sLONG>(times, kCV_ArrayTime, {60, 30});
  ASSERT_EQ(NewPictArray(pictures.cv, 2), 0);
  ASSERT_EQ(NewBoolArray(bools.cv, 3), 0);
  SetBit(*bools.cv.GetBlock(), 2, true);

  EXPECT_NEAR(RealStat(longs.cv, kStat_Variance), 1.6666667, 1e-6);
  EXPECT_NEAR(RealStat(longs.cv, kStat_StdDeviation), 1.2909944, 1e-6);
  EXPECT_EQ(RealStat(longs.cv, kStat_Average), 2.5);
  EXPECT_EQ(RealStat(longs.cv, kStat_Min), 1);
  EXPECT_EQ(RealStat(big.cv, kStat_SumSquares), 2500000000.0);
  EXPECT_TRUE(std::isnan(RealStat(empty.cv, kStat_Average)));
  EXPECT_EQ(RealStat(empty.cv, kStat_Sum), 0);
  EXPECT_EQ(RealStat(bools.cv, kStat_Sum), 1);
  EXPECT_EQ(RealStat(bools.cv, kStat_Min), 0);

  vkit::VValueSingle* v = nullptr;
  EXPECT_EQ(ComputeArrayStatistics(times.cv, kStat_Max, nullptr, &v), 0);
  ASSERT_NE(dynamic_cast<vkit::VDuration*>(v), nullptr);
  EXPECT_EQ(static_cast<vkit::VDuration*>(v)->GetLong8(), 60000);
  delete v;
  EXPECT_NEAR(RealStat(times.cv, kStat_Variance), 450, 1e-9);

  EXPECT_EQ(ComputeArrayStatistics(pictures.cv, kStat_Count, nullptr, &v), 0);
  ASSERT_NE(dynamic_cast<vkit::VLong*>(v), nullptr);
  delete v;
  EXPECT_EQ(ComputeArrayStatistics(pictures.cv, kStat_Sum, nullptr, &v), kDS_WrongKind);
  EXPECT_EQ(v, nullptr);
  champvar scalar = test::LongCell(1);
  EXPECT_EQ(ComputeArrayStatistics(scalar, kStat_Count, nullptr, &v), kDS_WrongKind);
}

}  // namespace
}  // namespace q7
