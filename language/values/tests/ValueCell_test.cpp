#include <gtest/gtest.h>

#include <functional>

#include "CellTestHelpers.h"
#include "language/values/arrays/ArrayLayout.h"
#include "language/values/arrays/ArrayStorage.h"

using namespace q7;
using namespace q7::test;

namespace {

struct KindCase {
  const char* name;
  std::function<champvar()> make;
  // Whether a deep copy designates new storage (blocks, pictures, new tags) rather than
  // sharing it (objects, collections).
  bool deepCopyShares;
};

champvar TextArrayCell() {
  champvar a = Cell(kCV_ArrayText);
  AddMacStringToArray(a, "one", 3);
  AddMacStringToArray(a, "two", 3);
  return a;
}

champvar TwoDCell() {
  champvar a;
  New2DArray(a, kCV_ArrayText, 0);
  InsertArrayElems(a, 1, 2);
  champvar row;
  bool owned;
  GetArrayCVElem(a, 1, -1, row, owned);
  return a;
}

std::vector<KindCase> AllKinds() {
  return {
      {"text", [] { return TextCell("hello"); }, false},
      {"picture", [] { return PictureCell("PNG"); }, false},
      {"blob", [] { return BlobCell("bytes"); }, false},
      {"unicode", [] { return UnicodeCell("héllo"); }, false},
      {"object", [] { return ObjectCell(); }, true},
      {"collection", [] { return CollectionCell(); }, true},
      {"legacy pointer", [] {
         champvar c = Cell(kCV_LegacyPointer);
         c.SetRecordBlock(nouvhandle(kLegacyPointerRecordSize, 0));
         return c;
       }, false},
      {"real array", [] { champvar a = Cell(kCV_ArrayReal); AddRealToArray(a, 1.5); return a; }, false},
      {"text array", TextArrayCell, false},
      {"fixed string array", [] { champvar a = Cell(kCV_ArrayStrFix, 10); AddMacStringToArray(a, "abc", 3); return a; }, false},
      {"boolean array", [] { champvar a = Cell(kCV_ArrayBoolean); AddBoolToArray(a, true); return a; }, false},
      {"picture array", [] { champvar a = Cell(kCV_ArrayPicture); champvar p = PictureCell("x"); AddPictToArray(a, p); effcv(p); return a; }, false},
      {"blob array", [] { champvar a = Cell(kCV_ArrayBlob); champvar b = BlobCell("xy"); AddBlobToArray(a, b.GetBlobBlock()); effcv(b); return a; }, false},
      {"unicode array", [] { champvar a = Cell(kCV_ArrayUnicode); AddStringToArray(a, vkit::VString("u")); return a; }, false},
      {"object array", [] { champvar a = Cell(kCV_ArrayObject); champvar o = ObjectCell(); AddObjectToArray(a, o.GetObject()); effcv(o); return a; }, false},
      {"two-dimensional", TwoDCell, false},
  };
}

}  // namespace

// Hand-over, deep copy, clone and free for every kind that owns storage; ASan checks
// that each path frees exactly once.
TEST(ValueCell, LifeCycleOfEveryOwningKind) {
  for (const KindCase& k : AllKinds()) {
    SCOPED_TRACE(k.name);
    champvar source = k.make();
    uint8_t kind = source.fKind;

    champvar handed = Cell(kCV_Undefined);
    copy2cv(source, handed);
    EXPECT_EQ(handed.fKind, kind);
    EXPECT_TRUE(EqualCVReferences(source, handed));

    champvar deep = Cell(kCV_Long);
    ASSERT_TRUE(copycv(source, deep));
    EXPECT_EQ(deep.fKind, kind);
    EXPECT_EQ(EqualCVReferences(source, deep), k.deepCopyShares);

    champvar clone = Cell(kCV_Undefined);
    ASSERT_TRUE(copycv_clone(source, clone));
    EXPECT_EQ(clone.fKind, kind);
    if (kind == kCV_Object || kind == kCV_Collection) {
      EXPECT_FALSE(EqualCVReferences(source, clone));
    }

    // Updating a copy in place from the source keeps it a valid copy.
    EXPECT_TRUE(copycv(source, deep));

    effcv(clone);
    effcv(deep);
    effcv(handed);  // the hand-over copy is the one freed; the source is forgotten
    EXPECT_EQ(handed.fKind, kCV_Undefined);
  }
}

TEST(ValueCell, BuildEmptyCVKinds) {
  struct Case {
    uint8_t kind;
    sWORD length;
    uint8_t expected;
  } cases[] = {
      {kCV_LegacyPicture, 0, kCV_Picture}, {kCV_ArrayLegacyPointer, 0, kCV_ArrayPointer},
      {kCV_Untyped, 0, kCV_String},        {7, 0, kCV_String},
      {kCV_Real35, 0, kCV_String},         {kCV_StrFix, 10, kCV_StrFix},
      {kCV_Null, 0, kCV_Null},             {kCV_Undefined, 0, kCV_Undefined},
  };
  for (const Case& c : cases) {
    champvar cv = Cell(c.kind, c.length);
    EXPECT_EQ(cv.fKind, c.expected) << int(c.kind);
    if (c.expected == kCV_String) {
      EXPECT_EQ(cv.PString()[0], 0);
    }
    if (c.expected == kCV_Picture) {
      EXPECT_EQ(cv.GetPicture(), nullptr);
    }
    if (c.kind == kCV_StrFix) {
      EXPECT_EQ(cv.GetFixLength(), 10);
      EXPECT_EQ(cv.FixPString()[0], 0);
    }
    effcv(cv);
  }
  champvar null = Cell(kCV_Null);
  effcv(null);
  EXPECT_EQ(null.fKind, kCV_Undefined);
}

TEST(ValueCell, ElementZeroIsStoredCopiedAndFreed) {
  champvar a = Cell(kCV_ArrayText);
  EXPECT_EQ(GetArraySize(a), 0);
  EXPECT_TRUE(SetStringInArray(a, 0, vkit::VString("zero")));
  champvar copy = Cell(kCV_Undefined);
  ASSERT_TRUE(copycv(a, copy));
  vkit::VString s;
  EXPECT_EQ(GetStringFromArray(copy, 0, s), 0);
  EXPECT_EQ(s, vkit::VString("zero"));
  effcv(a);
  effcv(copy);
}

TEST(ValueCell, ObjectCopiesShareUntilCloned) {
  champvar source = ObjectCell();
  champvar copy = Cell(kCV_Undefined), clone = Cell(kCV_Undefined);
  copycv(source, copy);
  copycv_clone(source, clone);
  copy.GetObject()->SetProperty(vkit::VString("b"), vkit::VJSONValue(2.0));
  clone.GetObject()->SetProperty(vkit::VString("c"), vkit::VJSONValue(3.0));
  EXPECT_TRUE(source.GetObject()->HasProperty(vkit::VString("b")));
  EXPECT_FALSE(source.GetObject()->HasProperty(vkit::VString("c")));
  EXPECT_TRUE(clone.GetObject()->HasProperty(vkit::VString("a")));
  effcv(source);
  effcv(copy);
  effcv(clone);

  champvar coll = CollectionCell(), collClone = Cell(kCV_Undefined);
  ASSERT_TRUE(copycv_clone(coll, collClone));
  EXPECT_NE(coll.GetCollection()->GetAt(0).GetObject(), collClone.GetCollection()->GetAt(0).GetObject());
  effcv(coll);
  effcv(collClone);
}

TEST(ValueCell, DeepCopyRules) {
  // A 32-bit integer copied over a picture frees the picture.
  champvar pict = PictureCell("data");
  champvar one = LongCell(42);
  EXPECT_TRUE(copycv(one, pict));
  EXPECT_EQ(pict.fKind, kCV_Long);
  EXPECT_EQ(pict.GetLong(), 42);

  // Fixed-length strings of different declared lengths refuse; arrays with equal strides copy.
  champvar f10 = Cell(kCV_StrFix, 10), f20 = Cell(kCV_StrFix, 20);
  f20.FixPString()[0] = 1;
  f20.FixPString()[1] = 'z';
  EXPECT_FALSE(copycv(f10, f20));
  EXPECT_EQ(f20.FixPString()[0], 1);
  champvar a10 = Cell(kCV_ArrayStrFix, 10), a11 = Cell(kCV_ArrayStrFix, 11), a13 = Cell(kCV_ArrayStrFix, 13);
  AddMacStringToArray(a10, "hello", 5);
  EXPECT_TRUE(copycv(a10, a11));
  EXPECT_EQ(GetArraySize(a11), 1);
  sWORD l10, l11, l13;
  GetCVKind(a10, &l10);
  GetCVKind(a11, &l11);
  GetCVKind(a13, &l13);
  EXPECT_EQ(l10, 11);
  EXPECT_TRUE(SameCVKind(kCV_ArrayStrFix, 10, kCV_ArrayStrFix, 11));
  EXPECT_FALSE(SameCVKind(kCV_ArrayStrFix, 11, kCV_ArrayStrFix, 13));
  EXPECT_FALSE(copycv(a10, a13));
  for (champvar* c : {&a10, &a11, &a13}) effcv(*c);

  // Unicode: a hand-over copy is the same reference, a deep copy gets a new tag.
  champvar u = UnicodeCell("abc"), handed, deep = Cell(kCV_Undefined);
  copy2cv(u, handed);
  copycv(u, deep);
  EXPECT_TRUE(EqualCVReferences(u, handed));
  EXPECT_FALSE(EqualCVReferences(u, deep));
  EXPECT_EQ(u.GetInline().fString, deep.GetInline().fString);  // the buffer is shared
  effcv(u);
  effcv(deep);
  EXPECT_FALSE(EqualCVReferences(LongCell(1), LongCell(1)));
}

TEST(ValueCell, ClearKeepsKind) {
  champvar texts = TextArrayCell();
  SetStringInArray(texts, 0, vkit::VString("zero"));
  ClearCV(texts);
  EXPECT_EQ(texts.fKind, kCV_ArrayText);
  EXPECT_EQ(GetArraySize(texts), 0);
  vkit::VString s;
  GetStringFromArray(texts, 0, s);
  EXPECT_TRUE(s.IsEmpty());
  effcv(texts);

  champvar reals = Cell(kCV_ArrayReal);
  AddRealToArray(reals, 2.0);
  char** b = reals.GetBlock();
  StorePacked<Real>(*b, 7.5);
  ClearCV(reals);
  EXPECT_EQ(GetArraySize(reals), 0);
  EXPECT_EQ(LoadPacked<Real>(*reals.GetBlock()), 7.5);  // element 0 keeps its value
  effcv(reals);

  champvar twoD;
  New2DArray(twoD, kCV_ArrayReal, 0);
  char** before = twoD.GetBlock();
  ClearCV(twoD);
  EXPECT_EQ(twoD.GetBlock(), before);
  EXPECT_EQ(GetArraySize(twoD), 0);
  effcv(twoD);

  champvar blob = BlobCell("abc");
  ClearCV(blob);
  EXPECT_EQ(blob.fKind, kCV_Blob);
  EXPECT_EQ(blob.GetBlobBlock(), nullptr);
  EXPECT_EQ(blob.GetBlobSize(), 0);
}

TEST(ValueCell, KindPredicates) {
  for (int k = 0; k < 256; ++k) {
    bool arr = (k >= 13 && k <= 22) || k == 26 || k == 31 || k == 32 || k == 34 || k == 39 || k == 41;
    EXPECT_EQ(IsArrayKind(uint8_t(k)), arr) << k;
    EXPECT_EQ(IsNumericalKind(uint8_t(k)), k == 1 || k == 8 || k == 9 || k == 25 || k == 35) << k;
    EXPECT_EQ(IsRealKind(uint8_t(k)), k == 1 || k == 35) << k;
    EXPECT_EQ(IsAlphaKind(uint8_t(k)), k == 0 || k == 2 || k == 24 || k == 33) << k;
  }
}

TEST(ValueCell, UpdateHandleReusesOrFrees) {
  char** src = nouvhandle(5, 'a');
  char** dst = nouvhandle(100, 'b');
  char** kept = dst;
  EXPECT_TRUE(UpdateHandle(src, &dst));
  EXPECT_EQ(dst, kept);
  EXPECT_EQ(GetHandleSize(dst), 5);
  EXPECT_EQ((*dst)[4], 'a');
  EXPECT_TRUE(UpdateHandle(nullptr, &dst));
  EXPECT_EQ(dst, nullptr);
  effhandle(src);
}

TEST(ValueCell, EffcvArrayFreesEveryCell) {
  char** cells = nouvhandle(3 * sizeof(champvar), 0);
  for (int i = 0; i < 3; ++i) {
    champvar t = TextCell("cell");
    std::memcpy(*cells + i * sizeof(champvar), &t, sizeof t);
  }
  sLONG n = 2;
  effcv_array(cells, n);
  EXPECT_EQ(cells, nullptr);
  EXPECT_EQ(n, -1);
}
