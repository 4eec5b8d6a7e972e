#include <gtest/gtest.h>

#include <cstring>

#include "language/values/arrays/FormattedElements.h"
#include "language/values/arrays/TextChars.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/tests/CellTestHelpers.h"
#include "language/values/tests/DateTestSupport.h"

using namespace vkit;
using namespace q7;
using namespace q7::test;

namespace {

champvar FixCell(const std::string& bytes, sWORD length) {
  champvar cv = Cell(kCV_StrFix, length);
  cv.FixPString()[0] = uint8_t(bytes.size());
  std::memcpy(cv.FixPString() + 1, bytes.data(), bytes.size());
  return cv;
}

std::string Utf8(const VString& s) {
  std::string out;
  for (auto c : s.View()) out += c < 0x80 ? char(c) : '?';
  return out;
}

}  // namespace

TEST(TextChars, LengthsAndCharactersOfEveryTextKind) {
  // "caf\xE9" is "café" in Mac Roman: 4 bytes, 4 UTF-16 units.
  champvar cells[] = {StringCell("caf\x8E"), TextCell("caf\x8E"), FixCell("caf\x8E", 10), UnicodeCell("caf\xC3\xA9")};
  champvar eAcute = UnicodeCell("\xC3\xA9");
  const std::string expected = TextOf(eAcute);
  effcv(eAcute);
  for (champvar& cv : cells) {
    for (bool unicode : {false, true}) {
      sLONG length = -1;
      EXPECT_EQ(GetCVCharLength(cv, length, unicode), kDS_OK);
      EXPECT_EQ(length, 4) << int(cv.fKind) << unicode;
      champvar out;
      EXPECT_EQ(GetCVIndexedChar(cv, 4, out, unicode), kDS_OK);
      EXPECT_EQ(out.fKind, unicode ? kCV_Unicode : kCV_String);
      EXPECT_EQ(TextOf(out), expected) << int(cv.fKind) << unicode;
      effcv(out);
      EXPECT_EQ(GetCVIndexedChar(cv, 0, out, unicode), kDS_OutOfRange);
      effcv(out);
      EXPECT_EQ(GetCVIndexedChar(cv, 5, out, unicode), kDS_OutOfRange);
      if (!unicode) {
        EXPECT_EQ(out.fKind, kCV_String);
      }
      effcv(out);
    }
    effcv(cv);
  }
  champvar number = LongCell(3);
  sLONG length = 9;
  EXPECT_EQ(GetCVCharLength(number, length, true), kDS_WrongKind);
  EXPECT_EQ(length, 0);
}

TEST(TextChars, ZeroByteIsNoCharacter) {
  champvar cv = TextCell(std::string("a\0b", 3));
  champvar out;
  EXPECT_EQ(GetCVIndexedChar(cv, 2, out, false), kDS_OutOfRange);
  EXPECT_EQ(out.fKind, kCV_String);
  EXPECT_EQ(out.PString()[0], 0);
  effcv(cv);
}

TEST(TextChars, SetCharacterKeepsTheKind) {
  for (bool unicode : {false, true}) {
    champvar cells[] = {StringCell("abc"), TextCell("abc"), FixCell("abc", 5), UnicodeCell("abc")};
    for (champvar& cv : cells) {
      uint8_t kind = cv.fKind;
      champvar value = UnicodeCell("Zed");
      EXPECT_EQ(SetCVIndexedChar(cv, 2, value, unicode), kDS_OK);
      EXPECT_EQ(cv.fKind, kind);
      EXPECT_EQ(TextOf(cv), "aZc") << int(kind) << unicode;
      EXPECT_EQ(SetCVIndexedChar(cv, 4, value, unicode), kDS_OutOfRange);
      champvar empty = UnicodeCell("");
      EXPECT_EQ(SetCVIndexedChar(cv, 1, empty, unicode), kDS_NoChar);
      EXPECT_EQ(TextOf(cv), "aZc");
      effcv(empty);
      effcv(value);
      effcv(cv);
    }
  }
  champvar number = LongCell(1), value = StringCell("x");
  EXPECT_EQ(SetCVIndexedChar(number, 1, value, true), kDS_WrongKind);
}

TEST(VarDef, FromRuntimeTokens) {
  champoper_runtime token;
  vardef ref;
  ref.fAttribute = 0x5A;
  uint32_t owner = 0;
  EXPECT_FALSE(GetVarDef(nullptr, ref));
  token.fBytes[0] = 3;
  EXPECT_FALSE(GetVarDef(&token, ref));

  // Kind 9: name at 2 (at most 31 bytes), index at 34, scope at 38, owner at 40.
  token.fBytes[0] = kTokenRuntimeVariable;
  token.fBytes[2] = 200;  // a length beyond the name's slot is cut to it
  std::memset(token.fBytes + 3, 'v', 31);
  int32_t index = 12;
  uint32_t id = 0xCAFE;
  std::memcpy(token.fBytes + 34, &index, 4);
  token.fBytes[38] = 1;
  std::memcpy(token.fBytes + 40, &id, 4);
  ASSERT_TRUE(GetVarDef(&token, ref, &owner));
  EXPECT_EQ(ref.fName[0], 31);
  EXPECT_EQ(ref.fIndex, 12);
  EXPECT_EQ(ref.fIndex2, -1);
  EXPECT_EQ(ref.fScope, 1);
  EXPECT_EQ(ref.fAttribute, 0x5A);
  EXPECT_EQ(owner, 0xCAFEu);

  // Kind 42: scope at 2, indices at 4 and 8, owner at 12, name at 16.
  champoper_runtime pointer;
  pointer.fBytes[0] = kTokenVariable;
  pointer.fBytes[2] = 2;
  int32_t first = 3, second = 4;
  std::memcpy(pointer.fBytes + 4, &first, 4);
  std::memcpy(pointer.fBytes + 8, &second, 4);
  std::memcpy(pointer.fBytes + 12, &id, 4);
  const char name[] = "\x05tbl_x";
  std::memcpy(pointer.fBytes + 16, name, 6);
  ASSERT_TRUE(GetVarDef(&pointer, ref, nullptr));
  EXPECT_EQ(ref.fScope, 2);
  EXPECT_EQ(ref.fIndex, 3);
  EXPECT_EQ(ref.fIndex2, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ref.fName + 1), ref.fName[0]), "tbl_x");

  vardef copy;
  copy_vardef(ref, copy);
  EXPECT_EQ(copy.fIndex2, 4);
  EXPECT_EQ(copy.fAttribute, 0x5A);
  EXPECT_EQ(std::memcmp(copy.fName, ref.fName, 6), 0);
}

TEST(FormattedElements, ElementTexts) {
  VString out;
  champvar reals = Cell(kCV_Undefined), longs = reals, bools = reals, texts = reals, blobs = reals;
  ASSERT_EQ(NewRealArray(reals, 0), 0);
  AddRealToArray(reals, 2.5);
  ASSERT_EQ(NewLongArray(longs, 0), 0);
  AddLongToArray(longs, -70000);
  ASSERT_EQ(NewBoolArray(bools, 0), 0);
  AddBoolToArray(bools, true);
  AddBoolToArray(bools, false);
  ASSERT_EQ(NewStrUnicodeArray(texts, 0), 0);
  AddStringToArray(texts, VString("hello"));
  ASSERT_EQ(NewBlobArray(blobs, 0), 0);
  char** block = nouvhandle(20000, 0);
  AddBlobToArray(blobs, block);
  effhandle(block);

  struct Case {
    const champvar* array;
    sLONG index;
    const char* format;
    const char* expected;
  } cases[] = {
      {&reals, 1, "", "2.5"},
      {&longs, 1, "", "-70000"},
      {&longs, 2, "", ""},  // outside the array
      {&bools, 1, "Oui;Non", "Oui"},
      {&bools, 2, "Oui;Non", "Non"},
      {&texts, 1, "", "hello"},
      {&blobs, 0, "", "<NULL>"},  // element 0 holds no data
      {&blobs, 1, "", "19"},      // 20000 bytes shown in kilobytes
  };
  for (const Case& c : cases) {
    GetStringFromArrayWithFormat(*c.array, c.index, out, 0, VString(c.format), nullptr);
    EXPECT_EQ(Utf8(out), c.expected) << c.expected;
  }
  for (champvar* cv : {&reals, &longs, &bools, &texts, &blobs}) effcv(*cv);
}

TEST(FormattedElements, DatesTimesAndDisplayFormats) {
  LegacyIntlSettings settings = q7test::DateSettings(DO_DAY_MONTH_YEAR);
  settings.fDecimalSeparator = VString(".");
  settings.fThousandsSeparator = VString(",");
  StLegacyIntlSettings installed(settings);
  auto* localization = new q7test::TableLocalization;
  localization->fLists = {{{852, 12}, "### bytes"}, {{852, 13}, "#,##0 KB"}};
  q7test::StLocalization localized(localization);

  champvar reals = Cell(kCV_Undefined), longs = reals, dates = reals, times = reals, blobs = reals;
  ASSERT_EQ(NewRealArray(reals, 0), 0);
  AddRealToArray(reals, 1234.5);
  ASSERT_EQ(NewLongArray(longs, 0), 0);
  AddLongToArray(longs, -70000);
  ASSERT_EQ(NewDateArray(dates, 0), 0);
  AddDateToArray(dates, datum{5, 3, 2024});
  ASSERT_EQ(NewTimeArray(times, 0), 0);
  AddTimeToArray(times, 3723);
  ASSERT_EQ(NewBlobArray(blobs, 0), 0);
  for (int size : {500, 2000000}) {
    char** block = nouvhandle(size, 0);
    AddBlobToArray(blobs, block);
    effhandle(block);
  }
  NamedFormats formats;
  formats.fFormats = {{VString("money"), VString("###,##0.00")}, {VString("boxed"), VString("[##########]")}};

  struct Case {
    const champvar* array;
    sLONG index;
    sWORD dateFormat;
    const char* format;
    const NamedFormats* formats;
    const char* expected;
  } cases[] = {
      {&reals, 1, 0, "###,##0.00", nullptr, "1,234.50"},  // numbers: the number format engine
      {&reals, 1, 0, "|money", &formats, "1,234.50"},
      {&reals, 1, 0, "|money", nullptr, "1234.5"},  // no formats to look the name up in
      {&reals, 1, 0, "|unknown", &formats, "1234.5"},
      {&longs, 1, 0, "###,##0", nullptr, "-70,000"},
      {&dates, 1, 7, "", nullptr, "05/03/2024"},
      {&dates, 1, 7, "[##########]", nullptr, "[05/03/2024]"},  // dates: the alphanumeric engine
      {&dates, 1, 7, "|boxed", &formats, "[05/03/2024]"},
      {&dates, 0, 107, "", nullptr, ""},  // element 0: the null date
      {&times, 1, 0, "", nullptr, "01:02:03"},
      {&blobs, 1, 0, "", nullptr, "500 bytes"},
      {&blobs, 2, 0, "", nullptr, "1,953 KB"},
  };
  VString out;
  for (const Case& c : cases) {
    GetStringFromArrayWithNamedFormats(*c.array, c.index, out, c.dateFormat, VString(c.format), c.formats);
    EXPECT_EQ(Utf8(out), c.expected) << c.expected;
  }
  // Without a language context no name is looked up.
  GetStringFromArrayWithFormat(reals, 1, out, 0, VString("|money"), nullptr);
  EXPECT_EQ(Utf8(out), "1234.5");
  for (champvar* cv : {&reals, &longs, &dates, &times, &blobs}) effcv(*cv);
}
