#include "language/values/numbers/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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

// The number's canonical text through the format, as a UTF-8 text with U+00A0 shown as "~".
std::string Formatted(double value, const char* format) {
  VString text;
  strreel(value, text);
  TransUsing(text, VString(format), nullptr);
  std::string s = text.ToUTF8();
  for (size_t at; (at = s.find("\xC2\xA0")) != std::string::npos;) s.replace(at, 2, "~");
  return s;
}

}  // namespace

TEST(NumberFormat, TheFormatTable) {
  StLegacyIntlSettings us(Settings(".", ","));
  struct Case {
    double value;
    const char* format;
    const char* result;
  } cases[] = {
      {1234.5, "###,##0.00", "1,234.50"},
      {12, "###,##0", "12"},
      {1000, "#,##0", "1,000"},
      {100, "###", "100"},
      {0.5, "#,##0.00", "0.50"},
      {0.5, "#.##", ".5"},
      {5, "###.##", "5"},
      {1.05, "#.##", "1.05"},
      {1.001, "#.##", "1"},
      {1.239, "#.##", "1.23"},  // digits are never rounded
      {0, "###", ""},
      {0, "###0.00", "0.00"},
      {12, "00000", "00012"},
      {-1234.5, "###,##0.00", "-1,234.50"},
      {-1234.5, "###,##0.00;(###,##0.00)", "(1,234.50)"},
      {0, "###;-###;Zero", "Zero"},
      {0, "###;-###;", ""},
      {-5, "###;", ""},
      {5, "###;-###", "5"},
      {-5, "###;-###", "-5"},
      {1234567.891, "###,##0.00", "<<<<<<<<<<"},
      {12345, "##", "<<"},
      {-1234, "#,###", "<<<<<"},  // the "-" needs a placeholder of its own
      {-1234, "##,###", "-1,234"},
      {12, "^^^,^^0", "~~~~~12"},
      {-12, "***,**0", "****-12"},
      {12.5, "***,**0.00", "*****12.50"},
      {1e-20, "###.##", ""},
      {1e20, "###.##", "1e+20"},
      {3.5, "0.0**", "3.5**"},
      {3, "0.0^^^", "3.~~~~"},
      {0.75, ".##", ".75"},
      {12.75, ".##", ".75"},  // no placeholder for the integer part: dropped
      {42, "$###", "$42"},
      {42, "", "42"},
      {42, "\x01", "42"},       // one control character is no format
      {42, "|money", "42"},   // a named format without a database: emptied, so unformatted
  };
  for (const Case& k : cases) EXPECT_EQ(Formatted(k.value, k.format), k.result) << k.value << " with " << k.format;
  VString empty;
  TransUsing(empty, VString("###"));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(NumberFormat, CommaDecimalSeparator) {
  StLegacyIntlSettings fr(Settings(",", " "));
  struct Case {
    double value;
    const char* format;
    const char* result;
  } cases[] = {
      {1234.5, "### ##0,00", "1 234,50"},
      {0.25, "#,##", ",25"},
      {-3.5, "#0,0", "-3,5"},
      {-3.5, "0,0", "<<<"},  // no placeholder left for the "-"
  };
  for (const Case& k : cases) EXPECT_EQ(Formatted(k.value, k.format), k.result) << k.value << " with " << k.format;
}

TEST(NumberFormat, AmpersandFormats) {
  StLegacyIntlSettings us(Settings(".", ","));
  struct Case {
    double value;
    const char* format;
    const char* result;
  } cases[] = {
      {1234.5, "&", ""},
      {255, "&x", "0xFF"},
      {-1, "&X", "0xFFFFFFFF"},
      {255, "&$0000", "$00FF"},
      {255, "&$", "$FF"},
      {3725, "&/0", "01:02:05"},
      {3725, "&/2", "01:02"},
      {3725, "&/", "01:02:05"},
      {1.5, "&xml", "1.5"},
      {NAN, "&x", "0x0"},             // NaN reads as 0
      {1e12, "&x", "0x7FFFFFFF"},     // out of range: the nearest 32-bit bound
  };
  for (const Case& k : cases) {
    VString text;
    TransUsing(text, VString(k.format), &k.value);
    EXPECT_EQ(text.ToUTF8(), k.result) << k.value << " with " << k.format;
  }
  // Scientific forms, against the C library's own printf.
  const double values[] = {1234.5, -0.000123456, 6.02214076e23, 0, 1, 99999.5};
  const char* formats[] = {"&3", "&1", "&0", "&18", "&25", "&abc"};
  const int precision[] = {2, 0, 2, 17, 17, 2};
  for (double v : values)
    for (size_t i = 0; i < std::size(formats); ++i) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*e", precision[i], v);
      VString text;
      strreel(v, text);  // without a value the text is read back
      TransUsing(text, VString(formats[i]), &v);
      EXPECT_EQ(text.ToUTF8(), expected) << v << " with " << formats[i];
    }
  VString text("1234.5");
  TransUsing(text, VString("&3"));
  EXPECT_EQ(text.ToUTF8(), "1.23e+03");
}

TEST(NumberFormat, AlphanumericFormats) {
  struct Case {
    const char* text;
    const char* format;
    const char* result;
  } cases[] = {
      {"1234567890", "(###) ###-####", "(123) 456-7890"},
      {"4567890", "(###) ###-####", "() 456-7890"},
      {"abc", "##-##", "a-bc"},
      {"abcdef", "##-##", "cd-ef"},  // what does not fit goes from the left
      {"ab", "00-00", "00-ab"},
      {"ab", "**^^", "**ab"},
      {"a#b", "####", "a#b"},        // a "#" of the text is not a placeholder
      {"", "##", ""},
      {"abc", "", "abc"},
  };
  for (const Case& k : cases) {
    VString text(k.text);
    TextTransUsing(text, VString(k.format));
    EXPECT_EQ(text.ToUTF8(), k.result) << k.text << " with " << k.format;
  }
}

TEST(NumberFormat, PascalForm) {
  q7test::StDefaultScript roman(0);
  StLegacyIntlSettings us(Settings(".", ","));
  unsigned char text[256] = {6, '1', '2', '3', '4', '.', '5'};
  const unsigned char format[] = {10, '#', '#', '#', ',', '#', '#', '0', '.', '0', '0'};
  transusing(text, format);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "1,234.50");
}
