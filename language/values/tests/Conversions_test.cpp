#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CellTestHelpers.h"
#include "LegacyTestSupport.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/conversions/NumberRules.h"

using namespace q7;
using namespace q7::test;

namespace {
champvar BoolCell(bool v) {
  champvar c = Cell(kCV_Boolean);
  c.SetBool(v);
  return c;
}
champvar Long8Cell(sLONG8 v) {
  champvar c = Cell(kCV_Long8);
  c.SetLong8(v);
  return c;
}
champvar TimeCell(sLONG v) {
  champvar c = Cell(kCV_Time);
  c.SetLong(v);
  return c;
}
}  // namespace

TEST(Conversions, NumberRulesAreDefinedForEveryReal) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN(), inf = std::numeric_limits<Real>::infinity();
  struct Case {
    Real r;
    sLONG rounded;
    sLONG8 truncated64;
    sLONG truncated32;
  } cases[] = {
      {2.5, 2, 2, 2},
      {3.5, 4, 3, 3},
      {-2.7, -3, -2, -2},
      {4294967297.0, 1, 4294967297LL, INT32_MIN},  // low 32 bits of the rounded integer
      {-4294967297.0, -1, -4294967297LL, INT32_MIN},
      {1e300, 0, INT64_MAX, INT32_MIN},  // 1e300 is a multiple of 2^32
      {nan, 0, 0, INT32_MIN},
      {inf, 0, INT64_MAX, INT32_MIN},
      {-inf, 0, INT64_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundRealToLong(c.r), c.rounded) << c.r;
    EXPECT_EQ(TruncRealToLong8(c.r), c.truncated64) << c.r;
    EXPECT_EQ(TruncRealToLong(c.r), c.truncated32) << c.r;
  }
  EXPECT_EQ(RoundRealToShort(65537.0), 1);
  EXPECT_EQ(NarrowToShort(70000), 4464);
}

TEST(Conversions, ExtractPlainValues) {
  sLONG l = 7;
  EXPECT_TRUE(CVToLong(RealCell(2.5), &l, false));
  EXPECT_EQ(l, 2);
  EXPECT_FALSE(CVToLong(RealCell(std::nan("")), &l, false));
  EXPECT_EQ(l, 0);
  EXPECT_TRUE(CVToLong(TimeCell(90), &l, false));
  EXPECT_EQ(l, 90);
  EXPECT_FALSE(CVToLong(BoolCell(true), &l, false));
  EXPECT_TRUE(CVToLong(BoolCell(true), &l, true));
  EXPECT_EQ(l, 1);
  EXPECT_EQ(cv2long(Long8Cell(0x100000007LL)), 7);

  sWORD w = 0;
  EXPECT_TRUE(CVToWord(LongCell(65537), &w, false));
  EXPECT_EQ(w, 1);
  EXPECT_FALSE(CVToWord(TimeCell(5), &w, false));

  sLONG8 l8 = 0;
  EXPECT_TRUE(CVToLong8(RealCell(-2.7), &l8, false));
  EXPECT_EQ(l8, -2);

  bool b = true;
  EXPECT_TRUE(CVToBool(Long8Cell(sLONG8(1) << 32), &b, true));
  EXPECT_TRUE(b);
  EXPECT_TRUE(CVToBool(RealCell(0.4), &b, true));
  EXPECT_FALSE(b);
  EXPECT_TRUE(CVToBool(RealCell(0.6), &b, true));
  EXPECT_TRUE(b);
  EXPECT_FALSE(CVToBool(RealCell(0.6), &b, false));

  Real r = 0;
  champvar date = Cell(kCV_Date);
  date.SetDate(datum{2, 1, 1904});
  EXPECT_TRUE(CVToReal(date, &r, false));
  EXPECT_EQ(r, 1.0);
  date.SetDate(datum{1, 3, 2000});
  CVToReal(date, &r, false);
  EXPECT_EQ(r, 35124.0);  // days from 1904-01-01 to 2000-03-01

  vkit::VString s = "x";
  EXPECT_FALSE(CVToString(LongCell(1), s));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(Conversions, LegacyTextRecords) {
  std::string big(40000, 'a');
  char** h = nouvhandle(40000, 'a');
  ccrecord r;
  ccrecord_FromHandle(h, r);
  EXPECT_EQ(r.fLength, 32000);
  EXPECT_EQ(GetHandleSize(h), 32000);
  effhandle(h);

  std::string a(20000, 'a'), b(20000, 'b');
  ccrecord c;
  ASSERT_TRUE(ccrecord_FromConcat(a.data(), b.data(), 20000, 20000, c));
  EXPECT_EQ(c.GetByteCount(), 32000);
  EXPECT_EQ(c.GetBytes()[19999], 'a');
  EXPECT_EQ(c.GetBytes()[20000], 'b');
  EXPECT_EQ(c.GetBytes()[31999], 'b');
  effhandle(c.fBlock);

  ccrecord big2;
  ASSERT_TRUE(ccrecord_Allocate(big2, 40000));
  EXPECT_EQ(big2.fLength, -1);
  EXPECT_EQ(big2.GetByteCount(), 40000);
  ASSERT_TRUE(ccrecord_Allocate(big2, 0));
  EXPECT_EQ(big2.fBlock, nullptr);
}

TEST(Conversions, PascalStringsAndCutting) {
  champvar longText = TextCell(std::string(300, 'x'));
  champvar dest = Cell(kCV_String);
  EXPECT_FALSE(copycv_adjustetype(longText, dest, false, false));
  EXPECT_TRUE(copycv_adjustetype(longText, dest, false, true));
  EXPECT_EQ(dest.PString()[0], 255);

  champvar fix = Cell(kCV_StrFix, 4);
  EXPECT_TRUE(copycv_adjustetype(StringCell("abcdef"), fix, false, true));
  EXPECT_EQ(fix.FixPString()[0], 4);
  EXPECT_EQ(TextOf(fix), "abcd");
  effcv(longText);
}

TEST(Conversions, AdjustToDestinationKind) {
  struct Case {
    const char* what;
    champvar source;
    uint8_t destKind;
    bool b;
    bool ok;
    Real value;  // read back with CVToReal
  } cases[] = {
      {"text is never a number", TextCell("12"), kCV_Long, true, false, 0},
      {"real rounds into int16", RealCell(2.5), kCV_Short, false, true, 2},
      {"long8 wraps into int32", Long8Cell(0x100000009LL), kCV_Long, false, true, 9},
      {"real truncates into int64", RealCell(-2.7), kCV_Long8, false, true, -2},
      {"bool into real needs B", BoolCell(true), kCV_Real, false, false, 0},
      {"bool into real with B", BoolCell(true), kCV_Real, true, true, 1},
      {"time into real", TimeCell(60), kCV_Real, false, true, 60},
  };
  for (Case& c : cases) {
    champvar d = Cell(c.destKind);
    EXPECT_EQ(copycv_adjustetype(c.source, d, c.b, true), c.ok) << c.what;
    Real r = -1;
    if (c.ok) {
      CVToReal(d, &r, false);
      EXPECT_EQ(r, c.value) << c.what;
    }
    effcv(c.source);
    effcv(d);
  }
  // Into untyped or undefined cells the copy takes the source's kind.
  for (uint8_t k : {kCV_Untyped, kCV_Undefined}) {
    champvar d;
    d.fKind = k;
    champvar text = TextCell("abc");
    EXPECT_TRUE(copycv_adjustetype(text, d, false, false));
    EXPECT_EQ(d.fKind, kCV_Text);
    EXPECT_EQ(TextOf(d), "abc");
    effcv(d);
    effcv(text);
  }
  // Unicode text into a legacy text.
  champvar u = UnicodeCell("héllo"), legacy = TextCell("old");
  EXPECT_TRUE(copycv_adjustetype(u, legacy, false, false));
  EXPECT_EQ(legacy.GetText().GetByteCount(), 5);
  vkit::VString back;
  CVToString(legacy, back);
  EXPECT_EQ(back, vkit::VString("héllo"));
  effcv(u);
  effcv(legacy);
}

TEST(Conversions, BuildFromValue) {
  struct Case {
    const char* what;
    champvar source;
    uint8_t kind;
    unsigned flags;
    bool ok;
  } cases[] = {
      {"time from Boolean never", BoolCell(true), kCV_Time, kAdjustBoolNumbers, false},
      {"long from Boolean with flag", BoolCell(true), kCV_Long, kAdjustBoolNumbers, true},
      {"long from Boolean without flag", BoolCell(true), kCV_Long, 0, false},
      {"Boolean from time never", TimeCell(1), kCV_Boolean, kAdjustBoolNumbers, false},
      {"date from text without flag", UnicodeCell("2024-02-29T00:00:00Z"), kCV_Date, 0, false},
      {"date from text as UTC", UnicodeCell("2024-02-29T00:00:00Z"), kCV_Date, kAdjustTextToUTCDate, true},
      {"unicode from string", StringCell("abc"), kCV_Unicode, 0, true},
      {"string from unicode", UnicodeCell("abc"), kCV_String, 0, true},
      {"legacy text from unicode", UnicodeCell("abc"), kCV_Text, 0, true},
      {"picture from BLOB with flag", BlobCell("img"), kCV_Picture, kAdjustBlobToPicture, true},
      {"picture from BLOB without flag", BlobCell("img"), kCV_Picture, 0, false},
      {"object from long", LongCell(1), kCV_Object, 0, false},
      {"null from null", Cell(kCV_Null), kCV_Null, 0, true},
  };
  for (Case& c : cases) {
    champvar d;
    std::memset(&d, 0x5A, sizeof d);  // not initialised
    EXPECT_EQ(copycv_adjustetype_uninitialized(c.source, d, c.kind, 0, c.flags), c.ok) << c.what;
    EXPECT_EQ(d.fKind, c.ok ? c.kind : uint8_t(kCV_Undefined)) << c.what;
    if (c.kind == kCV_Date && c.ok) {
      EXPECT_EQ(d.GetDate(), (datum{29, 2, 2024}));
    }
    effcv(d);
    effcv(c.source);
  }
  // Text arrays convert element by element.
  champvar texts = Cell(kCV_ArrayText);
  AddMacStringToArray(texts, "alpha", 5);
  AddMacStringToArray(texts, "beta", 4);
  champvar unicode;
  ASSERT_TRUE(copycv_adjustetype_uninitialized(texts, unicode, kCV_ArrayUnicode, 0, 0));
  EXPECT_EQ(GetArraySize(unicode), 2);
  vkit::VString s;
  GetStringFromArray(unicode, 2, s);
  EXPECT_EQ(s, vkit::VString("beta"));
  champvar fixed;
  ASSERT_TRUE(copycv_adjustetype_uninitialized(unicode, fixed, kCV_ArrayStrFix, 3, 0));
  GetStringFromArray(fixed, 1, s);
  EXPECT_EQ(s, vkit::VString("alp"));  // declared length 3: a stride of 4 holds 3 bytes
  effcv(texts);
  effcv(unicode);
  effcv(fixed);
}

TEST(Conversions, DataSourceSetValue) {
  // Same kind: in-place update, or hand-over.
  champvar d = TextCell("old"), s = TextCell("new");
  EXPECT_EQ(DataSourceSetValue(d, s, false, 0), 0);
  EXPECT_EQ(TextOf(d), "new");
  EXPECT_FALSE(EqualCVReferences(d, s));
  EXPECT_EQ(DataSourceSetValue(d, s, false, kAssignHandOver), 0);
  EXPECT_EQ(TextOf(d), "new");
  // s now belongs to d: not freed here.
  effcv(d);

  // Other kinds: -2 without conversion, converted with flag 4, kind change when allowed.
  champvar l = LongCell(5), t = TextCell("12");
  EXPECT_EQ(DataSourceSetValue(l, t, false, kAssignConvert), -2);
  EXPECT_EQ(l.GetLong(), 5);
  EXPECT_EQ(DataSourceSetValue(l, t, true, kAssignConvert), 0);
  EXPECT_EQ(l.fKind, kCV_Text);
  effcv(l);
  effcv(t);

  champvar real = RealCell(0), b = BoolCell(true);
  EXPECT_EQ(DataSourceSetValue(real, b, false, kAssignConvert), -2);
  EXPECT_EQ(DataSourceSetValue(real, b, false, kAssignConvert | kAssignBoolNumbers), 0);
  EXPECT_EQ(real.GetReal(), 1.0);

  // A handed-over source that could not be assigned is freed (ASan sees no leak).
  champvar target = LongCell(1), blob = BlobCell("abc");
  EXPECT_EQ(DataSourceSetValue(target, blob, false, kAssignHandOver | kAssignConvert), -2);
  EXPECT_EQ(target.GetLong(), 1);
}

TEST(Conversions, DoubleByteTextsKeepWholeCharacters) {
  // Shift-JIS: "a" then two-byte characters (0x82 0xA0 is U+3042).
  std::string sjis = "a";
  for (int i = 0; i < 16000; ++i) sjis += "\x82\xA0";  // 32001 bytes
  {
    // A Roman system cuts at the byte.
    q7test::StDefaultScript roman(0);
    char** h = nouvhandle(sLONG(sjis.size()));
    std::memcpy(*h, sjis.data(), sjis.size());
    ccrecord r;
    ccrecord_FromHandle(h, r);
    EXPECT_EQ(r.fLength, 32000);
    effhandle(h);
  }
  q7test::StDefaultScript japanese(1);
  char** h = nouvhandle(sLONG(sjis.size()));
  std::memcpy(*h, sjis.data(), sjis.size());
  ccrecord r;
  ccrecord_FromHandle(h, r);
  EXPECT_EQ(r.fLength, -1);
  ASSERT_EQ(r.GetByteCount(), 31999);  // the 32000th byte would split a character
  EXPECT_EQ(std::string(r.GetBytes() + 31997, 2), "\x82\xA0");
  champvar text = Cell(kCV_Text);
  text.SetText(r);
  vkit::VString s;
  ASSERT_TRUE(CVToString(text, s));
  EXPECT_EQ(s.GetLength(), 16000);
  EXPECT_EQ(s.GetUniChar(16000), u'\u3042');
  effcv(text);

  // Unicode texts into short strings, fixed strings and fixed-length elements.
  champvar unicode = UnicodeCell("a\xE3\x81\x82\xE3\x81\x84");  // a, U+3042, U+3044
  champvar fix = Cell(kCV_StrFix, 4);
  EXPECT_TRUE(copycv_adjustetype(unicode, fix, false, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fix.FixPString() + 1), fix.FixPString()[0]), "a\x82\xA0");
  uint8_t p[5];
  EXPECT_FALSE(CVToMacPString(unicode, p, sizeof p, false));
  EXPECT_TRUE(CVToMacPString(unicode, p, sizeof p, true));
  EXPECT_EQ(p[0], 3);
  champvar legacy = TextCell("ab\x82\xA0\x82\xA2");
  EXPECT_TRUE(CVToMacPString(legacy, p, 4, true));  // 3 bytes of room: "ab" and no half
  EXPECT_EQ(p[0], 2);
  champvar built;
  ASSERT_TRUE(copycv_adjustetype_uninitialized(legacy, built, kCV_StrFix, 3, 0));
  EXPECT_EQ(built.FixPString()[0], 2);

  champvar array = Cell(kCV_Undefined);
  ASSERT_EQ(NewStrFixArray(array, 3, 1), 0);
  ASSERT_TRUE(SetStringInArray(array, 1, vkit::VString(u"ab\u3042")));
  vkit::VString element;
  ASSERT_EQ(GetStringFromArray(array, 1, element), 0);
  EXPECT_EQ(element, vkit::VString("ab"));  // the element holds 3 bytes at most
  for (champvar* cv : {&unicode, &legacy, &array}) effcv(*cv);
}
