#include "language/values/numbers/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "LegacyTestSupport.h"
#include "language/values/numbers/NumberText.h"
#include "language/values/text/LegacyIntlSettings.h"

using namespace vkit;
using namespace q7;

namespace {

LegacyIntlSettings Settings(const char* decimal, const char* thousands) {
  LegacyIntlSettings s;
  s.fDecimalSeparator = VString(decimal);
  s.fThousandsSeparator = VString(thousands);
  return s;
}

struct PStr {
  unsigned char b[256];
  explicit PStr(const char* s) {
    b[0] = uint8_t(std::strlen(s));
    std::memcpy(b + 1, s, b[0]);
  }
};

}  // namespace

TEST(NumberParsing, EvalRealTable) {
  q7test::StDefaultScript roman(0);
  StLegacyIntlSettings us(Settings(".", ","));
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1,234.5", 1234.5},
      {"abc-12", -12},
      {"12-34", 12},
      {".5", 0.5},
      {"1.5e3", 1500},
      {"", 0},
      {"abc", 0},
      {"$ 1 000", 1000},
      {"+7", 7},
      {"\xE2\x88\x92" "3.25", -3.25},  // U+2212 MINUS SIGN
      {"2E-2", 0.02},
      {"1e+3", 1000},
      {"1.0000", 1},
      {"0.1", 0.1},
      {"123456789012345", 123456789012345.0},
      {"1234567890123456789", 1234567890123456789.0},
      {"0.1234567890123456789", 0.1234567890123456789},
      {"3.14159265358979", 3.14159265358979},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"1e-400", 0},
  };
  for (const Case& k : cases) EXPECT_EQ(EvalReal(VString(k.text)), k.value) << k.text;
  EXPECT_EQ(EvalReal(VString("3,5"), u','), 3.5);
  StLegacyIntlSettings fr(Settings(",", "."));
  EXPECT_EQ(EvalReal(VString("1.234,5")), 1234.5);
  double v;
  evalreel(PStr("2.5").b, &v, 1);  // the flag forces the full stop
  EXPECT_EQ(v, 2.5);
}

TEST(NumberParsing, DecimalsAgreeWithTheCLibrary) {
  StLegacyIntlSettings us(Settings(".", ","));
  const char* texts[] = {"0.3", "2.675", "1234.5678", "-0.000123", "9007199254740993", "1.7976931348623157e308",
                         "4.9e-324", "123.456e-7", "0.1e1", "99999999999999.99"};
  for (const char* t : texts) EXPECT_EQ(EvalReal(VString(t)), std::strtod(t, nullptr)) << t;
}

TEST(NumberParsing, Integers) {
  struct Case {
    const char* text;
    sLONG value;
  } cases[] = {
      {"", 0}, {"42", 42}, {"1-2", -12}, {"--5", 5}, {"a1b2", 12}, {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // 32-bit wrap-around
  };
  for (const Case& k : cases) {
    EXPECT_EQ(evalint(PStr(k.text).b), k.value) << k.text;
    long long wide;
    evalllong(PStr(k.text).b, &wide);
    EXPECT_EQ(wide, k.value) << k.text;
  }
}

TEST(NumberText, StrreelTable) {
  StLegacyIntlSettings us(Settings(".", ","));
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.99999999999999, "1"},
      {-0.99999999999999, "-1"},
      {2147483647, "2147483647"},
      {-2147483648.0, "-2147483648"},
      {3e9, "3000000000"},
      {1e-17, "1e-17"},
      {0.05, "0.05"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {0.123456789012345, "0.1234567890123"},
      {12.5, "12.5"},
      {-0.0, "0"},
      {NAN, ""},
      {HUGE_VAL, "INF"},
      {-HUGE_VAL, "-INF"},
      {1e20, "1e+20"},
  };
  for (const Case& k : cases) {
    VString text;
    strreel(k.value, text);
    EXPECT_EQ(text.ToUTF8(), k.text) << k.value;
  }
  StLegacyIntlSettings fr(Settings(",", " "));
  VString text;
  strreel(12.5, text);
  EXPECT_EQ(text.ToUTF8(), "12,5");
  strreel(0.5, text);
  EXPECT_EQ(text.ToUTF8(), "0,5");
  strreel(12.5, text, true);
  EXPECT_EQ(text.ToUTF8(), "12.5");
}

TEST(NumberText, StrreelAgreesWithPrintfAboveOne) {
  StLegacyIntlSettings us(Settings(".", ","));
  const double values[] = {1.5, 123456.789, 3.14159265358979, -98765.4321, 1e15 + 0.5, 6.02214076e23, 1e-20,
                           -2.5e-300, 1.7976931348623157e308, 4294967296.5};
  for (double v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.13g", v);
    VString text;
    strreel(v, text);
    EXPECT_EQ(text.ToUTF8(), expected) << v;
  }
}

TEST(NumberText, IntegersAndHexadecimal) {
  q7test::StDefaultScript roman(0);
  unsigned char p[256];
  struct Case {
    sLONG v;
    const char* text;
  } cases[] = {{0, "0"}, {-2147483647 - 1, "-2147483648"}, {12345, "12345"}, {-7, "-7"}};
  for (const Case& k : cases) {
    strint(k.v, p);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), k.text);
  }
  long long big = 0x100000005LL;
  strlong8(&big, p);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "5");
  double d = 0.25;
  strreel2(&d, p, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "0.25");
  char hex[9];
  CharToHex(0xAB, hex);
  EXPECT_STREQ(hex, "AB");
  ShortToHex(0x0F1, hex);
  EXPECT_STREQ(hex, "00F1");
  LongToHex(0xDEADBEEF, hex);
  EXPECT_STREQ(hex, "DEADBEEF");
}
