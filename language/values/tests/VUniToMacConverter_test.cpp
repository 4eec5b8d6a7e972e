#include "language/values/text/VUniToMacConverter.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

#include "LegacyTestSupport.h"

using namespace vkit;
using namespace q7;

namespace {

// The C library's own conversion, the reference the tables must agree with.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : fCd(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(fCd); }
  bool Convert(const void* in, size_t n, std::vector<unsigned char>& out) {
    iconv(fCd, nullptr, nullptr, nullptr, nullptr);
    out.assign(16, 0);
    char* ip = static_cast<char*>(const_cast<void*>(in));
    char* op = reinterpret_cast<char*>(out.data());
    size_t il = n, ol = out.size();
    if (iconv(fCd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return false;
    if (iconv(fCd, nullptr, nullptr, &op, &ol) == size_t(-1)) return false;
    out.resize(out.size() - ol);
    return true;
  }

 private:
  iconv_t fCd;
};

// One character's unit through a converter, and how many bytes it took.
UniChar ToUnit(const VUniToMacConverter* c, const unsigned char* bytes, int n, int& used) {
  UniChar unit = 0;
  UniChar* out = &unit;
  const unsigned char* in = bytes;
  c->Mac2Uni(in, out, &unit + 1, n);
  used = int(in - bytes);
  return unit;
}

std::vector<unsigned char> FromUnit(const VUniToMacConverter* c, UniChar unit) {
  unsigned char buf[4];
  unsigned char* out = buf;
  const UniChar* in = &unit;
  EXPECT_TRUE(c->Uni2Mac(in, out, buf + 4, 1));
  return std::vector<unsigned char>(buf, out);
}

bool IsSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

}  // namespace

TEST(VUniToMacConverter, MacRomanEveryByteAndEveryUnitAgreeWithIconv) {
  VUniToMacConverter* c = q7test::Converter(0);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsDoubleByte());
  Iconv toUni("UTF-16BE", "MACINTOSH"), fromUni("MACINTOSH", "UTF-16BE");
  std::vector<unsigned char> ref;
  for (int b = 0; b < 256; ++b) {
    unsigned char byte = uint8_t(b);
    ASSERT_TRUE(toUni.Convert(&byte, 1, ref)) << b;
    int used;
    EXPECT_EQ(ToUnit(c, &byte, 1, used), UniChar((ref[0] << 8) | ref[1])) << "byte " << b;
  }
  for (uint32_t u = 0; u < 0x10000; ++u) {
    if (IsSurrogate(u)) continue;
    unsigned char in[2] = {uint8_t(u >> 8), uint8_t(u)};
    std::vector<unsigned char> expected;
    if (u == 0x2028 || u == 0x2029)
      expected = {13};  // line and paragraph separators end a line
    else if (fromUni.Convert(in, 2, ref) && ref.size() == 1)
      expected = ref;
    else
      expected = {'?'};
    ASSERT_EQ(FromUnit(c, UniChar(u)), expected) << "unit " << u;
  }
}

TEST(VUniToMacConverter, ShiftJISEveryCodeAndEveryUnitAgreeWithIconv) {
  VUniToMacConverter* c = q7test::Converter(1);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsDoubleByte());
  Iconv toUni("UTF-16BE", "SHIFT_JIS"), fromUni("SHIFT_JIS", "UTF-16BE");
  std::vector<unsigned char> ref;
  int twoByteCodes = 0;
  // Bytes below 128 are their own unit; the C library reads 0x5C as the yen sign and 0x7E
  // as the overline, the only two places where the legacy rule departs from it.
  for (int b = 0; b < 128; ++b) {
    unsigned char byte = uint8_t(b);
    int used;
    EXPECT_EQ(ToUnit(c, &byte, 1, used), UniChar(b));
    ASSERT_TRUE(toUni.Convert(&byte, 1, ref));
    UniChar iconvUnit = UniChar((ref[0] << 8) | ref[1]);
    if (b == 0x5C)
      EXPECT_EQ(iconvUnit, 0x00A5);
    else if (b == 0x7E)
      EXPECT_EQ(iconvUnit, 0x203E);
    else
      EXPECT_EQ(iconvUnit, UniChar(b));
  }
  for (int lead = 128; lead < 256; ++lead) {
    unsigned char one = uint8_t(lead);
    int used;
    UniChar single = ToUnit(c, &one, 1, used);  // alone, even a lead byte is one code
    EXPECT_EQ(used, 1);
    if (toUni.Convert(&one, 1, ref)) {
      EXPECT_EQ(single, UniChar((ref[0] << 8) | ref[1])) << "byte " << lead;
      continue;
    }
    EXPECT_EQ(single, 0xFFFD) << "byte " << lead;
    for (int trail = 0; trail < 256; ++trail) {
      unsigned char pair[2] = {uint8_t(lead), uint8_t(trail)};
      UniChar unit = ToUnit(c, pair, 2, used);
      bool known = toUni.Convert(pair, 2, ref) && ref.size() == 2;
      if (used == 2 && known) ++twoByteCodes;
      if (known) {
        ASSERT_EQ(used, 2) << lead << "," << trail;
        ASSERT_EQ(unit, UniChar((ref[0] << 8) | ref[1])) << lead << "," << trail;
      } else {
        ASSERT_EQ(unit, 0xFFFD) << lead << "," << trail;
      }
    }
  }
  EXPECT_GE(twoByteCodes, 6879);  // every character of JIS X 0208
  for (uint32_t u = 128; u < 0x10000; ++u) {
    if (IsSurrogate(u)) continue;
    unsigned char in[2] = {uint8_t(u >> 8), uint8_t(u)};
    std::vector<unsigned char> expected;
    if (u == 0x2028 || u == 0x2029)
      expected = {13};
    else if (fromUni.Convert(in, 2, ref))
      expected = ref;
    else
      expected = {'?'};
    ASSERT_EQ(FromUnit(c, UniChar(u)), expected) << "unit " << u;
  }
}

TEST(VUniToMacConverter, DoubleByteOutputNeverTakesHalfACharacter) {
  VUniToMacConverter* c = q7test::Converter(1);
  ASSERT_NE(c, nullptr);
  const UniChar text[] = {0x3042, 0x3044, 'a'};  // two two-byte characters, then ASCII
  struct Case {
    int room, units;
    bool all;
    int written, consumed;
  } cases[] = {
      {3, 2, false, 2, 1},  // the second character does not fit in the last byte
      {4, 2, true, 4, 2},
      {5, 3, true, 5, 3},   // one byte of room left takes a one-byte character
      {1, 1, false, 0, 0},
      {0, 1, false, 0, 0},
  };
  for (const Case& k : cases) {
    unsigned char buf[8] = {};
    unsigned char* out = buf;
    const UniChar* in = text;
    EXPECT_EQ(c->Uni2Mac(in, out, buf + k.room, k.units), k.all) << k.room;
    EXPECT_EQ(out - buf, k.written) << k.room;
    EXPECT_EQ(in - text, k.consumed) << k.room;
  }
}

TEST(VUniToMacConverter, ToUnicodeStopsAtTheOutputEndAndLeadByteAtTheEnd) {
  VUniToMacConverter* c = q7test::Converter(1);
  ASSERT_NE(c, nullptr);
  const unsigned char text[] = {0x82, 0xA0, 'x', 0x88};  // あ, x, a lone lead byte
  UniChar units[4] = {};
  UniChar* out = units;
  const unsigned char* in = text;
  EXPECT_FALSE(c->Mac2Uni(in, out, units + 1, 4));
  EXPECT_EQ(out - units, 1);
  EXPECT_EQ(in - text, 2);
  out = units;
  in = text;
  EXPECT_TRUE(c->Mac2Uni(in, out, units + 4, 4));
  ASSERT_EQ(out - units, 3);
  EXPECT_EQ(units[0], 0x3042);
  EXPECT_EQ(units[1], u'x');
  EXPECT_EQ(units[2], 0xFFFD);
  EXPECT_TRUE(c->Mac2Uni(in, out, units, 0));  // nothing to do succeeds at once
}

TEST(VUniToMacConverter, ScriptOfADialect) {
  EXPECT_EQ(VUniToMacConverter::GetScriptFromDialect(DC_ENGLISH_US), 0);
  EXPECT_EQ(VUniToMacConverter::GetScriptFromDialect(DC_JAPANESE), 1);
  EXPECT_EQ(VUniToMacConverter::GetScriptFromDialect(0x11), 1);  // a bare language: its primary dialect
  EXPECT_EQ(VUniToMacConverter::GetScriptFromDialect(0x0419), 7);
}

TEST(VUniToMacConverter, OldBoxDataListsTheTables) {
  VUniToMacConverter* c = q7test::Converter(0);
  ASSERT_NE(c, nullptr);
  VUniToMacConverter::OldBoxData record;
  VUniToMacConverter::GetOLDBOXData(c, record);
  EXPECT_EQ(record.fOne, 1);
  EXPECT_EQ(record.fTables[0], c->GetData()->GetMacToUni());
  EXPECT_EQ(record.fTables[1], c->GetData()->GetUniToMac());
  EXPECT_EQ(record.fTables[2], nullptr);  // the generated files carry no fourth table
  EXPECT_EQ(record.fTables[3], c->GetData()->GetAnsiToUni());
}
