#include <gtest/gtest.h>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCharSetTable.h"
#include "platform/bedrock/text/VTextConverters.h"

using namespace vkit;

namespace {

const char* kSample = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC";  // Café € 😀 日本

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

}  // namespace

// Every set in the table has a working converter, and its name and MIBenum lead back to it.
TEST(TextConverters, TableIsConsistent) {
  for (const auto& info : GetCharSetTable()) {
    VRefPtr<VTextConverter> conv = AdoptRef(VTextConverters::RetainToUnicodeConverter(info.fCharSet));
    ASSERT_TRUE(conv) << info.fName;
    EXPECT_EQ(VTextConverters::GetCharSetFromName(VString(info.fName)), info.fCharSet) << info.fName;
    if (info.fMIBEnum) {
      EXPECT_EQ(VTextConverters::GetCharSetFromMIBEnum(info.fMIBEnum), info.fCharSet) << info.fName;
      EXPECT_EQ(VTextConverters::GetMIBEnumFromCharSet(info.fCharSet), info.fMIBEnum) << info.fName;
    }
    VString ascii("Plain ASCII 123"), back;
    std::string bytes;
    if (info.fCharSet == VTC_UTF_7) continue;  // "+" is special there
    EXPECT_EQ(conv->FromUnicode(ascii, bytes), VE_OK) << info.fName;
    EXPECT_EQ(conv->ToUnicode(bytes.data(), bytes.size(), back), VE_OK) << info.fName;
    EXPECT_EQ(back, ascii) << info.fName;
  }
}

TEST(TextConverters, NamesAliasesAndNumbers) {
  struct Case { const char* name; CharSet cs; } cases[] = {
      {"utf-8", VTC_UTF_8}, {"UTF8", VTC_UTF_8}, {"latin1", VTC_ISO_8859_1}, {"ISO_8859-1", VTC_ISO_8859_1},
      {"sjis", VTC_ShiftJIS}, {"Shift_JIS", VTC_ShiftJIS}, {"MacRoman", VTC_MacOSAnsi}, {"cp1252", VTC_Win1252},
      {" windows-1252 ", VTC_Win1252}, {"UTF-16LE", VTC_UTF_16_SMALLENDIAN}, {"ANSI", VTC_DefaultTextExport},
      {"no-such-set", VTC_UNKNOWN}, {"../../tmp/x", VTC_UNKNOWN}, {"a b", VTC_UNKNOWN}, {"", VTC_UNKNOWN}, {"caf\xC3\xA9", VTC_UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(VTextConverters::GetCharSetFromName(VString(c.name)), c.cs) << c.name;
  EXPECT_EQ(VTextConverters::GetCharSetFromName(VString(std::string(500, 'a'))), VTC_UNKNOWN);

  EXPECT_EQ(VTextConverters::GetCharSetFromMIBEnum(106), VTC_UTF_8);
  EXPECT_EQ(VTextConverters::GetCharSetFromMIBEnum(2027), VTC_MacOSAnsi);
  EXPECT_EQ(VTextConverters::GetCharSetFromMIBEnum(0), VTC_UNKNOWN);
  EXPECT_EQ(VTextConverters::GetCharSetFromMIBEnum(99999), VTC_UNKNOWN);
  EXPECT_EQ(VTextConverters::GetMIBEnumFromCharSet(VTC_ShiftJIS), 17);
  EXPECT_EQ(VTextConverters::GetMIBEnumFromCharSet(CharSet(4242)), 0);

  VString name;
  EXPECT_TRUE(VTextConverters::GetNameFromCharSet(VTC_UTF_8, name));
  EXPECT_EQ(name, VString("UTF-8"));
  EXPECT_FALSE(VTextConverters::GetNameFromCharSet(CharSet(4242), name));
  EXPECT_TRUE(name.IsEmpty());

  std::vector<VString> web;
  std::vector<CharSet> codes;
  VTextConverters::EnumWebCharsets(web, &codes);
  ASSERT_EQ(web.size(), codes.size());
  EXPECT_EQ(web.front(), VString("UTF-8"));
  EXPECT_NE(std::find(codes.begin(), codes.end(), VTC_ShiftJIS), codes.end());
  for (CharSet c : {VTC_UTF_16_BIGENDIAN, VTC_UTF_16_SMALLENDIAN, VTC_UTF_32_BIGENDIAN, VTC_UTF_32_SMALLENDIAN, VTC_UTF_8})
    EXPECT_TRUE(VTextConverters::IsUnicodeCharSet(c));
  EXPECT_FALSE(VTextConverters::IsUnicodeCharSet(VTC_ISO_8859_1));
}

// A text with a surrogate pair through every Unicode converter, against known bytes.
TEST(TextConverters, UnicodeEncodingsKeepSurrogatePairs) {
  VString text("a\xF0\x9F\x98\x80");  // a 😀 (U+1F600: D83D DE00)
  ASSERT_EQ(text.GetLength(), 3);
  struct Case { CharSet cs; std::string bytes; } cases[] = {
      {VTC_UTF_8, "a\xF0\x9F\x98\x80"},
      {VTC_UTF_16_BIGENDIAN, Bytes({0, 'a', 0xD8, 0x3D, 0xDE, 0x00})},
      {VTC_UTF_16_SMALLENDIAN, Bytes({'a', 0, 0x3D, 0xD8, 0x00, 0xDE})},
      {VTC_UTF_32_BIGENDIAN, Bytes({0, 0, 0, 'a', 0, 1, 0xF6, 0})},
      {VTC_UTF_32_SMALLENDIAN, Bytes({'a', 0, 0, 0, 0, 0xF6, 1, 0})},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(VTextConverters::ConvertFromVString(text, c.cs, bytes), VE_OK) << c.cs;
    EXPECT_EQ(bytes, c.bytes) << c.cs;
    VString back;
    EXPECT_EQ(VTextConverters::ConvertToVString(c.bytes.data(), c.bytes.size(), c.cs, back), VE_OK) << c.cs;
    EXPECT_EQ(back, text) << c.cs;
  }
  // UTF-7 has no single byte form to compare with; it must round-trip.
  std::string utf7;
  VString sample(kSample), back;
  EXPECT_EQ(VTextConverters::ConvertFromVString(sample, VTC_UTF_7, utf7), VE_OK);
  EXPECT_EQ(VTextConverters::ConvertToVString(utf7.data(), utf7.size(), VTC_UTF_7, back), VE_OK);
  EXPECT_EQ(back, sample);
}

TEST(TextConverters, InvalidInputIsReplacedAndReported) {
  struct Case { CharSet cs; std::string bytes; VIndex length; } cases[] = {
      {VTC_UTF_8, "a\xC3", 2},                       // truncated sequence
      {VTC_UTF_8, "\xFF" "b", 2},
      {VTC_UTF_8, "\xED\xA0\x80", 3},                // an encoded surrogate
      {VTC_UTF_16_BIGENDIAN, Bytes({0, 'a', 0}), 2},  // odd byte count
      {VTC_UTF_16_BIGENDIAN, Bytes({0xDC, 0x00, 0, 'a'}), 2},  // lone low surrogate
      {VTC_UTF_16_SMALLENDIAN, Bytes({0x3D, 0xD8}), 1},        // lone high surrogate at the end
      {VTC_UTF_32_BIGENDIAN, Bytes({0, 0x11, 0, 0}), 1},       // beyond U+10FFFF
      {VTC_UTF_32_SMALLENDIAN, Bytes({'a', 0, 0, 0, 'b', 0}), 2},  // truncated unit
      {VTC_ShiftJIS, "\x82", 1},                               // lead byte without trail
  };
  for (const auto& c : cases) {
    VString out;
    EXPECT_EQ(VTextConverters::ConvertToVString(c.bytes.data(), c.bytes.size(), c.cs, out), VE_STRING_CONVERSION)
        << c.cs;
    EXPECT_EQ(out.GetLength(), c.length) << c.cs;
    EXPECT_NE(out.FindUniChar(0xFFFD), 0) << c.cs;
  }
  // Text a set cannot hold: "?" in its place, reported.
  std::string bytes;
  EXPECT_EQ(VTextConverters::ConvertFromVString(VString("a\xE6\x97\xA5" "b"), VTC_ISO_8859_1, bytes),
            VE_STRING_CONVERSION);
  EXPECT_EQ(bytes, "a?b");
  UniChar lone[] = {'x', 0xD800};
  EXPECT_EQ(VTextConverters::ConvertFromVString(VString(lone, 2), VTC_UTF_8, bytes), VE_STRING_CONVERSION);
  EXPECT_EQ(VTextConverters::ConvertFromVString(VString(lone, 2), VTC_UTF_16_BIGENDIAN, bytes), VE_STRING_CONVERSION);
  EXPECT_EQ(bytes, Bytes({0, 'x', 0xFF, 0xFD}));
  // Unknown set.
  VString out("x");
  EXPECT_EQ(VTextConverters::ConvertToVString("a", 1, CharSet(4242), out), VE_UNKNOWN_CHARSET);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(VTextConverters::ConvertToVString(nullptr, 0, VTC_ShiftJIS, out), VE_OK);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(TextConverters, MacRomanAndShiftJISRoundTrips) {
  struct Case { CharSet cs; const char* text; std::string bytes; } cases[] = {
      {VTC_MacOSAnsi, "Caf\xC3\xA9 \xE2\x80\xA2 \xC3\x9F \xE2\x84\xA2",  // Café • ß ™
       Bytes({'C', 'a', 'f', 0x8E, ' ', 0xA5, ' ', 0xA7, ' ', 0xAA})},
      {VTC_MacOSAnsi, "\xE2\x97\x8A", Bytes({0xD7})},                       // the lozenge
      {VTC_ShiftJIS, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", Bytes({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA})},  // 日本語
      {VTC_ShiftJIS, "\xEF\xBD\xB1", Bytes({0xB1})},                        // half-width katakana
      {VTC_Win1252, "\xE2\x82\xAC", Bytes({0x80})},                         // euro sign
      {VTC_ISO_8859_1, "\xC3\xBF", Bytes({0xFF})},
      {VTC_IBM437, "\xE2\x95\x94", Bytes({0xC9})},                          // box drawing
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(VTextConverters::ConvertFromVString(VString(c.text), c.cs, bytes), VE_OK) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
    VString back;
    EXPECT_EQ(VTextConverters::ConvertToVString(bytes.data(), bytes.size(), c.cs, back), VE_OK) << c.text;
    EXPECT_EQ(back, VString(c.text));
  }
  // Every byte of Mac Roman decodes to one character and encodes back to itself.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(char(b));
  VString text;
  EXPECT_EQ(VTextConverters::ConvertToVString(all.data(), all.size(), VTC_MacOSAnsi, text), VE_OK);
  EXPECT_EQ(text.GetLength(), 256);
  std::string again;
  EXPECT_EQ(VTextConverters::ConvertFromVString(text, VTC_MacOSAnsi, again), VE_OK);
  EXPECT_EQ(again, all);
}

TEST(TextConverters, ByteOrderMarks) {
  struct Case { std::string bytes; bool found; CharSet cs; VSize size; } cases[] = {
      {"\xEF\xBB\xBFtext", true, VTC_UTF_8, 3},
      {Bytes({0xFE, 0xFF, 0, 'a'}), true, VTC_UTF_16_BIGENDIAN, 2},
      {Bytes({0xFF, 0xFE, 'a', 0}), true, VTC_UTF_16_SMALLENDIAN, 2},
      {Bytes({0xFF, 0xFE}), true, VTC_UTF_16_SMALLENDIAN, 2},
      {Bytes({0xFF, 0xFE, 0, 0}), true, VTC_UTF_32_SMALLENDIAN, 4},
      {Bytes({0, 0, 0xFE, 0xFF}), true, VTC_UTF_32_BIGENDIAN, 4},
      {"+/v8-abc", true, VTC_UTF_7, 5},
      {"+/v9", true, VTC_UTF_7, 0},
      {"\xEF\xBB", false, VTC_UNKNOWN, 0},  // cut short
      {"plain", false, VTC_UNKNOWN, 0},
      {"", false, VTC_UNKNOWN, 0},
  };
  for (const auto& c : cases) {
    VSize size = 99;
    CharSet cs = VTC_ISO_8859_1;
    EXPECT_EQ(VTextConverters::ParseBOM(c.bytes.data(), c.bytes.size(), size, cs), c.found) << c.bytes;
    EXPECT_EQ(cs, c.cs) << c.bytes;
    EXPECT_EQ(size, c.size) << c.bytes;
  }
  // Each BOM written is read back as its own set.
  for (CharSet cs : {VTC_UTF_8, VTC_UTF_16_BIGENDIAN, VTC_UTF_16_SMALLENDIAN, VTC_UTF_32_BIGENDIAN,
                     VTC_UTF_32_SMALLENDIAN, VTC_UTF_7}) {
    std::string bom = VTextConverters::GetBOM(cs);
    VSize size = 0;
    CharSet found = VTC_UNKNOWN;
    EXPECT_TRUE(VTextConverters::ParseBOM(bom.data(), bom.size(), size, found));
    EXPECT_EQ(found, cs);
    EXPECT_EQ(size, bom.size());
  }
  EXPECT_TRUE(VTextConverters::GetBOM(VTC_MacOSAnsi).empty());
}
