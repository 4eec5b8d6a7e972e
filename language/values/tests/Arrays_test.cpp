#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CellTestHelpers.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"

using namespace q7;
using namespace q7::test;

namespace {

champvar LongArray(std::vector<sLONG> values) {
  champvar a;
  NewLongArray(a, 0);
  for (sLONG v : values) AddLongToArray(a, v);
  return a;
}

std::vector<sLONG> Elements(const champvar& a) {
  std::vector<sLONG> out;
  for (sLONG i = 1; i <= GetArraySize(a); ++i) out.push_back(GetLongFromArray(a, i));
  return out;
}

champvar BoolArray(sLONG n, std::vector<sLONG> trueOnes) {
  champvar a;
  NewBoolArray(a, n);
  for (sLONG i : trueOnes) SetBit(*a.GetBlock(), i, true);
  return a;
}

}  // namespace

TEST(Arrays, GrowthRule) {
  struct Case {
    sLONG need, expected;
  } cases[] = {{1, 64}, {511, 512}, {512, 1024}, {1024, 1024}, {102399, 102400}, {102400, 106496}};
  for (const Case& c : cases) {
    char** h = nouvhandle(0);
    EXPECT_EQ(EnlargeArray(h, c.need), 0);
    EXPECT_EQ(GetHandleSize(h), c.expected) << c.need;
    effhandle(h);
  }
  char** big = nouvhandle(2000);
  EXPECT_EQ(EnlargeArray(big, 1500), 0);
  EXPECT_EQ(GetHandleSize(big), 2000);  // large enough: not resized
  EXPECT_NE(EnlargeArray(big, kMaxBlockSize + 1), 0);  // beyond the largest block
  effhandle(big);
}

TEST(Arrays, FixedStringStrideAndBadLengths) {
  struct Case {
    sWORD length;
    int result;
    sLONG stride;
  } cases[] = {{10, 0, 12}, {11, 0, 12}, {1, 0, 2}, {255, 0, 256}, {0, -5, 0}, {256, -5, 0}};
  for (const Case& c : cases) {
    champvar a = Cell(kCV_Long);
    EXPECT_EQ(NewStrFixArray(a, c.length, 0), c.result) << c.length;
    if (c.result == 0) {
      EXPECT_EQ(ArrayElementSize(kCV_ArrayStrFix, a.GetBlock()), c.stride);
      EXPECT_EQ(GetHandleSize(a.GetBlock()), c.stride + 2);
    } else {
      EXPECT_EQ(a.fKind, kCV_Undefined);
    }
    effcv(a);
  }
  champvar strfix;
  NewStrFixArray(strfix, 10, 1);
  EXPECT_TRUE(SetStringInArray(strfix, 1, vkit::VString("abcdefghijklmnopqrst")));
  uint8_t p[256];
  GetStrFromArray(strfix, 1, p, 256);
  EXPECT_EQ(p[0], 11);  // stride 12 holds 11 bytes
  effcv(strfix);
}

TEST(Arrays, NegativeOrHugeCountsFailCleanly) {
  champvar a;
  EXPECT_EQ(NewRealArray(a, -1), kDS_InvalidArgument);
  EXPECT_EQ(a.fKind, kCV_Undefined);
  EXPECT_EQ(NewRealArray(a, 0x7FFFFFFF), kDS_MemoryFull);
  EXPECT_EQ(a.fKind, kCV_Undefined);
  a = LongArray({1, 2});
  EXPECT_EQ(InsertArrayElems(a, 1, 0x7FFFFFF0), kDS_MemoryFull);
  EXPECT_EQ(Elements(a), (std::vector<sLONG>{1, 2}));
  EXPECT_EQ(InsertArrayElems(a, -1, 1), kDS_InvalidArgument);
  EXPECT_EQ(DeleteArrayElems(a, 1, -1), kDS_InvalidArgument);
  effcv(a);
}

TEST(Arrays, InsertAndDeleteRuns) {
  struct Case {
    const char* what;
    bool insert;
    sLONG position, count;
    int result;
    std::vector<sLONG> after;
  } cases[] = {
      {"insert past the end appends", true, 10, 3, 0, {1, 2, 3, 4, 0, 0, 0}},
      {"insert in the middle", true, 2, 2, 0, {1, 0, 0, 2, 3, 4}},
      {"insert nothing", true, 2, 0, 0, {1, 2, 3, 4}},
      {"delete past the end is clipped", false, 3, 5, 0, {1, 2}},
      {"delete from beyond the count", false, 5, 1, -7, {1, 2, 3, 4}},
      {"element 0 is never deleted", false, 0, 1, -7, {1, 2, 3, 4}},
      {"delete nothing", false, 9, 0, 0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    champvar a = LongArray({1, 2, 3, 4});
    int r = c.insert ? InsertArrayElems(a, c.position, c.count) : DeleteArrayElems(a, c.position, c.count);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_EQ(Elements(a), c.after) << c.what;
    effcv(a);
  }
  // Inserting at position 0 moves element 0 up.
  champvar a = LongArray({1, 2, 3, 4});
  StorePacked<sLONG>(*a.GetBlock(), 99);
  InsertArrayElems(a, 0, 3);
  EXPECT_EQ(GetLongFromArray(a, 3), 99);
  EXPECT_EQ(GetArraySize(a), 7);
  effcv(a);
}

TEST(Arrays, MoversOnRawBlocks) {
  char** block = nouvhandle(6 * 4, 0);
  sLONG count = 5;
  EXPECT_EQ(InsertArrayElements_sub(block, count, 3, 99, 4, 0), 0);
  EXPECT_EQ(count, 8);
  EXPECT_GE(GetHandleSize(block), 9 * 4);
  EXPECT_EQ(DeleteArrayElems_sub(block, count, 9, 1, 4, 0), -7);
  EXPECT_EQ(count, 8);
  count = 5;
  EXPECT_EQ(DeleteArrayElems_sub(block, count, 4, 10, 4, 0), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GetHandleSize(block), 16);
  effhandle(block);
}

TEST(Arrays, BooleanPacking) {
  champvar a = BoolArray(10, {3, 9});
  EXPECT_EQ(DeleteArrayElems(a, 4, 2), 0);
  EXPECT_EQ(GetArraySize(a), 8);
  for (sLONG i = 0; i <= 8; ++i) EXPECT_EQ(GetBoolFromArray(a, i), i == 3 || i == 7) << i;
  effcv(a);

  struct Case {
    sLONG count, bytes;
  } sizes[] = {{0, 4}, {15, 2}, {16, 4}, {31, 4}, {32, 6}};
  for (const Case& c : sizes) {
    champvar b = BoolArray(c.count, {});
    ShrinkArrayHandleToNbElements(b);
    EXPECT_EQ(GetHandleSize(b.GetBlock()), c.count == 0 ? 2 : c.bytes) << c.count;
    effcv(b);
  }
  champvar bits = BoolArray(16, {9});
  EXPECT_EQ(uint8_t((*bits.GetBlock())[1]), 0x02);  // element 9 is bit 1 of byte 1
  EXPECT_EQ(InsertArrayElems(bits, 1, 1), 0);
  EXPECT_TRUE(GetBoolFromArray(bits, 10));
  EXPECT_FALSE(GetBoolFromArray(bits, 1));
  effcv(bits);
}

TEST(Arrays, TextElementsReleaseTheirBlocks) {
  champvar a;
  NewStrArray(a, 0);
  for (const char* s : {"a", "bb", "ccc"}) AddMacStringToArray(a, s, sLONG(std::strlen(s)));
  SetStringInArray(a, 0, vkit::VString("zero"));
  EXPECT_EQ(DeleteArrayElems(a, 1, 3), 0);
  EXPECT_EQ(GetArraySize(a), 0);
  vkit::VString s;
  EXPECT_EQ(GetStringFromArray(a, 0, s), 0);
  EXPECT_EQ(s, vkit::VString("zero"));
  EXPECT_EQ(GetStringFromArray(a, 1, s), -7);
  EXPECT_TRUE(s.IsEmpty());
  effcv(a);
}

TEST(Arrays, TwoDimensionalRowsTakeRowZerosShape) {
  champvar a;
  ASSERT_EQ(New2DArray(a, kCV_ArrayReal, 0), 0);
  champvar row0;
  LoadRow(*a.GetBlock(), row0);
  InsertArrayElems(row0, 1, 5);
  StoreRow(*a.GetBlock(), row0);
  ASSERT_EQ(InsertArrayElems(a, 1, 2), 0);
  champvar row;
  bool owned;
  ASSERT_EQ(GetArrayCVElem(a, 2, -1, row, owned), 0);
  EXPECT_EQ(row.fKind, kCV_ArrayReal);
  EXPECT_EQ(GetArraySize(row), 5);
  EXPECT_EQ(GetRealFromArray(row, 5), 0.0);

  champvar value = RealCell(2.5);
  EXPECT_EQ(SetArrayCVElem(a, 2, 3, value, 0), 0);
  champvar read;
  EXPECT_EQ(GetArrayCVElem(a, 2, 3, read, owned), 0);
  EXPECT_EQ(read.GetReal(), 2.5);

  champvar copy = Cell(kCV_Undefined);
  ASSERT_TRUE(copycv(a, copy));
  ShrinkArrayHandleToNbElements(copy);
  EXPECT_EQ(GetHandleSize(copy.GetBlock()), 3 * kArrayRecordSize);
  effcv(copy);
  effcv(a);

  champvar shorts;
  New2DArray(shorts, kCV_ArrayShort, 0);
  InsertArrayElems(shorts, 1, 1);
  LoadRow(*shorts.GetBlock() + kArrayRecordSize, row);
  AddShortToArray(row, 7);
  StoreRow(*shorts.GetBlock() + kArrayRecordSize, row);
  EXPECT_EQ(GetArrayCVElem(shorts, 1, 1, read, owned), 0);
  EXPECT_EQ(read.fKind, kCV_Short);  // 16-bit elements stay 16-bit inside rows
  EXPECT_EQ(GetArrayCVElem(row, 1, -1, read, owned), 0);
  EXPECT_EQ(read.fKind, kCV_Long);
  effcv(shorts);
}

TEST(Arrays, TypedAddConversions) {
  struct Case {
    const char* what;
    uint8_t arrayKind;
    std::function<int(champvar&)> add;
    int result;
    Real stored;
  } cases[] = {
      {"real to long rounds half to even (2.5)", kCV_ArrayLong, [](champvar& a) { return AddRealToArray(a, 2.5); }, 0, 2},
      {"real to long rounds half to even (3.5)", kCV_ArrayLong, [](champvar& a) { return AddRealToArray(a, 3.5); }, 0, 4},
      {"long to short keeps the low 16 bits", kCV_ArrayShort, [](champvar& a) { return AddLongToArray(a, 70000); }, 0, 4464},
      {"bool to real", kCV_ArrayReal, [](champvar& a) { return AddBoolToArray(a, true); }, 0, 1},
      {"long8 to long wraps", kCV_ArrayLong, [](champvar& a) { return AddLong8ToArray(a, 0x100000005LL); }, 0, 5},
      {"time to long", kCV_ArrayLong, [](champvar& a) { return AddTimeToArray(a, 3600); }, 0, 3600},
      {"date to real refused", kCV_ArrayReal, [](champvar& a) { return AddDateToArray(a, datum{1, 1, 2000}); }, -2, 0},
      {"bool to long8 refused", kCV_ArrayLong8, [](champvar& a) { return AddBoolToArray(a, true); }, -2, 0},
  };
  for (const Case& c : cases) {
    champvar a = Cell(c.arrayKind);
    EXPECT_EQ(c.add(a), c.result) << c.what;
    EXPECT_EQ(GetArraySize(a), c.result == 0 ? 1 : 0) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(GetRealFromArray(a, 1), c.stored) << c.what;
    }
    effcv(a);
  }
  champvar bools = Cell(kCV_ArrayBoolean);
  AddRealToArray(bools, 0.4);
  AddRealToArray(bools, 0.6);
  EXPECT_FALSE(GetBoolFromArray(bools, 1));
  EXPECT_TRUE(GetBoolFromArray(bools, 2));
  effcv(bools);
}

TEST(Arrays, ElementAccess) {
  champvar a = LongArray({10, 20, 30, 40, 50});
  champvar out;
  bool owned = true;
  EXPECT_EQ(GetArrayCVElem(a, 6, -1, out, owned), -7);
  EXPECT_EQ(out.fKind, kCV_Undefined);
  EXPECT_EQ(GetArrayCVElem(a, 0, -1, out, owned), 0);
  EXPECT_FALSE(owned);

  champvar text = TextCell("12");
  EXPECT_EQ(SetArrayCVElem(a, 1, -1, text, 0), -2);  // no conversion without flag 4
  EXPECT_EQ(SetArrayCVElem(a, 1, -1, text, kSetConvert), -2);  // texts are never numbers
  EXPECT_EQ(GetLongFromArray(a, 1), 10);
  champvar real = RealCell(-2.7);
  EXPECT_EQ(SetArrayCVElem(a, 1, -1, real, kSetConvert), 0);
  EXPECT_EQ(GetLongFromArray(a, 1), -3);
  EXPECT_EQ(SetArrayCVElem(a, 7, -1, real, kSetConvert), -7);
  effcv(text);
  effcv(a);

  // A handed-over text is taken by the array; a converted one is freed.
  champvar texts = Cell(kCV_ArrayText);
  InsertArrayElems(texts, 1, 2);
  champvar t1 = TextCell("taken");
  EXPECT_EQ(SetArrayCVElem(texts, 1, -1, t1, kSetHandOver), 0);
  champvar u = UnicodeCell("converted");
  EXPECT_EQ(SetArrayCVElem(texts, 2, -1, u, kSetHandOver | kSetConvert), 0);
  vkit::VString s;
  GetStringFromArray(texts, 1, s);
  EXPECT_EQ(s, vkit::VString("taken"));
  GetStringFromArray(texts, 2, s);
  EXPECT_EQ(s, vkit::VString("converted"));
  effcv(texts);

  // Reals read back truncated; out-of-range and NaN reals give the 32-bit minimum.
  champvar reals = Cell(kCV_ArrayReal);
  for (Real r : {-2.7, 3e10, std::nan("")}) AddRealToArray(reals, r);
  EXPECT_EQ(GetLongFromArray(reals, 1), -2);
  EXPECT_EQ(GetLongFromArray(reals, 2), INT32_MIN);
  EXPECT_EQ(GetLongFromArray(reals, 3), INT32_MIN);
  EXPECT_EQ(GetDateFromArray(reals, 1), (datum{0, 0, 0}));
  effcv(reals);
}

TEST(Arrays, ResizeAndKindChoice) {
  champvar cv;
  cv.fKind = kCV_Undefined;
  EXPECT_EQ(ResizeArrayCV(cv, kCV_StrFix, 0, 3, false), 0);
  EXPECT_EQ(cv.fKind, kCV_ArrayText);
  EXPECT_EQ(GetArraySize(cv), 3);
  EXPECT_EQ(ResizeArrayCV(cv, kCV_Real, 0, 1, false), -2);
  EXPECT_EQ(ResizeArrayCV(cv, kCV_Unicode, 0, 1, false), 0);
  EXPECT_EQ(GetArraySize(cv), 1);
  effcv(cv);

  struct Case {
    uint8_t in;
    sWORD length;
    bool ok;
    uint8_t out;
  } kinds[] = {{kCV_String, 0, true, kCV_ArrayText}, {kCV_String, 5, true, kCV_ArrayStrFix},
               {kCV_Real35, 0, true, kCV_ArrayReal}, {kCV_Pointer, 0, true, kCV_ArrayPointer},
               {kCV_Undefined, 0, false, kCV_Undefined}, {kCV_Collection, 0, false, kCV_Collection}};
  for (const Case& c : kinds) {
    uint8_t k = c.in;
    EXPECT_EQ(GuessBestArrayKind(k, c.length), c.ok) << int(c.in);
    EXPECT_EQ(k, c.out) << int(c.in);
  }
  EXPECT_EQ(GuessBestArrayElementKind(kCV_ArrayTime), kCV_Time);
  EXPECT_EQ(GuessBestArrayElementKind(kCV_Array2D), kCV_Undefined);
  EXPECT_TRUE(CompatibleKindForArray(kCV_ArrayTime, kCV_Time));
  EXPECT_FALSE(CompatibleKindForArray(kCV_ArrayReal, kCV_Time));
}

TEST(Arrays, BlobBytes) {
  champvar blob = BlobCell("abcd");
  champvar out;
  EXPECT_EQ(GetByteInBlob(blob, 4, out), -7);
  EXPECT_EQ(out.GetLong(), 0);
  EXPECT_EQ(GetByteInBlob(blob, 0, out), 0);
  EXPECT_EQ(out.GetLong(), 'a');
  EXPECT_EQ(SetByteInBlob(blob, 1, LongCell(0x141)), 0);
  EXPECT_EQ((*blob.GetBlobBlock())[1], 0x41);
  champvar text = TextCell("x");
  EXPECT_EQ(SetByteInBlob(blob, 1, text), -2);
  effcv(text);
  EXPECT_EQ(SetBlobSize(blob, 6, true, 0xEE), 0);
  EXPECT_EQ(blob.GetBlobSize(), 6);
  EXPECT_EQ(uint8_t((*blob.GetBlobBlock())[5]), 0xEE);
  EXPECT_EQ(SetBlobSize(blob, -1, false, 0), kDS_InvalidArgument);
  champvar notBlob = LongCell(1);
  EXPECT_EQ(GetByteInBlob(notBlob, 0, out), -2);
  EXPECT_EQ(out.fKind, kCV_Undefined);
  effcv(blob);
}
