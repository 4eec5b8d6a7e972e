#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include "platform/bedrock/text/VCollationContexts.h"

using namespace vkit;

// The shortcut (known root contexts plus the tailoring's strings) must give exactly what ICU's
// full list gives, wherever it answers; for the root and the untailored locales it must answer,
// since that is what makes creating a collator cheap.
TEST(VCollationContexts, ShortcutAgreesWithFullScan) {
  struct Case {
    const char* locale;
    bool mustAnswer;
  } cases[] = {
      // Tailorings of non-ASCII characters and of contractions ("ch", "dzs", "ll", kana).
      {"", true},           {"en_US", true},  {"fr_FR", true},  {"de_DE", true},
      {"es_ES", true},      {"ca_ES", true},  {"sk_SK", true},  {"cs_CZ", true},
      {"da_DK", true},      {"sv_SE", true},  {"hu_HU", true},  {"pl_PL", true},
      {"vi_VN", true},      {"ja_JP", true},  {"zh_CN", true},  {"ar", true},
      {"th", true},         {"de@collation=phonebook", true}, {"es_ES@collation=traditional", true},
      // ASCII letters tailored on their own ("i" in Turkish, "y" in Lithuanian): the full scan.
      {"tr_TR", false},     {"lt_LT", false},
  };
  for (const auto& k : cases) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* coll = ucol_open(k.locale, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << k.locale;
    VCollationContexts full, quick;
    ASSERT_TRUE(VCollationContexts::FromFullScan(coll, full)) << k.locale;
    bool answers = VCollationContexts::FromTailoring(coll, quick);
    // The shortcut is tied to the ICU data it was made on; on other data it must decline.
    UVersionInfo icu;
    u_getVersion(icu);
    if (icu[0] == 72 && icu[1] == 1 && k.mustAnswer) {
      EXPECT_TRUE(answers) << k.locale;
    }
    if (answers) {
      for (int c = 0; c < VCollationContexts::kLimit; ++c)
        EXPECT_EQ(quick.fInContext[c], full.fInContext[c]) << k.locale << " U+" << std::hex << c;
      for (int c = 0; c < 128; ++c) EXPECT_EQ(quick.fExpands[c], full.fExpands[c]) << k.locale << " " << c;
    }
    VCollationContexts got;
    ASSERT_TRUE(VCollationContexts::Get(coll, got));
    EXPECT_TRUE(got == full) << k.locale;
    ucol_close(coll);
  }
}
