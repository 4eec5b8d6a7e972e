#include "language/values/numbers/NamedFormats.h"

#include <gtest/gtest.h>

#include "language/values/numbers/NumberFormat.h"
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

}  // namespace

TEST(NamedFormats, SeparatorTranslation) {
  StLegacyIntlSettings fr(Settings(",", " "));
  NamedFormats formats;
  formats.fPeriodAndCommasInNumerics = true;
  struct Case {
    const char* format;
    sLONG kind;
    const char* result;
  } cases[] = {
      {"###,##0.00", 5, "### ##0,00"},
      {"Total.##", 5, "Total.##"},        // after a letter the full stop is text
      {"#,##0.0,0;(#,##0.0,0)", 1, "# ##0,0,0;(# ##0,0,0)"},  // a fraction keeps its punctuation
      {"###,##0.00", 2, "###,##0.00"},    // not a numeric kind
      {"", 5, ""},
  };
  for (const Case& k : cases) {
    VString text(k.format);
    transformat_sub(&formats, text, k.kind);
    EXPECT_EQ(text.ToUTF8(), k.result) << k.format;
  }
  formats.fPeriodAndCommasInNumerics = false;
  VString text("###,##0.00");
  transformat_sub(&formats, text, 5);
  EXPECT_EQ(text.ToUTF8(), "###,##0.00");
  EXPECT_EQ(GetNumFormatsResID(&formats), 74);
  formats.fPeriodAndCommasInNumerics = true;
  EXPECT_EQ(GetNumFormatsResID(&formats), 82);
  EXPECT_EQ(GetNumFormatsResID(nullptr), 74);
}

TEST(NamedFormats, NamesExpandInFormats) {
  StLegacyIntlSettings us(Settings(".", ","));
  NamedFormats formats;
  formats.fFormats[VString("money")] = VString("$###,##0.00");
  EXPECT_EQ(findstyle(&formats, VString("|money")).ToUTF8(), "$###,##0.00");
  EXPECT_EQ(findstyle(&formats, VString("|nothing")).ToUTF8(), "");
  EXPECT_EQ(findstyle(&formats, VString("plain")).ToUTF8(), "plain");
  EXPECT_EQ(findstyle(nullptr, VString("|money")).ToUTF8(), "");
  VString text("1234.5");
  TransUsing(text, VString("|money"), nullptr, &formats);
  EXPECT_EQ(text.ToUTF8(), "$1,234.50");
  text = VString("1234.5");
  TransUsing(text, VString("|unknown"), nullptr, &formats);
  EXPECT_EQ(text.ToUTF8(), "1234.5");  // an unknown name leaves the number unformatted
}
