#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include "platform/bedrock/text/VLatinPrimaries.h"

using namespace vkit;

// The shortcut (the root's counts plus the tailored characters read from ICU) must give
// exactly what the iterator gives for every character; on the ICU data it was made on it
// must answer, since that is what spares ICU's expansion scan when a collator is made.
TEST(VLatinPrimaries, ShortcutAgreesWithTheIterator) {
  // Tailorings that turn letters into expansions ("ä" as "ae", "þ" as "th"), expansions
  // into letters ("æ" in Danish), contractions, other scripts and reorderings.
  const char* locales[] = {"",      "en_US", "fr_FR", "de_DE", "es_ES", "ca_ES", "sk_SK", "cs_CZ",
                           "da_DK", "sv_SE", "hu_HU", "pl_PL", "vi_VN", "ja_JP", "zh_CN", "ar",
                           "th",    "is",    "de@collation=phonebook", "es_ES@collation=traditional",
                           "tr_TR", "lt_LT", "el"};
  UVersionInfo icu;
  u_getVersion(icu);
  const bool madeOn = icu[0] == 72 && icu[1] == 1;
  for (const char* locale : locales) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* coll = ucol_open(locale, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << locale;
    ucol_setStrength(coll, UCOL_PRIMARY);
    VLatinPrimaries exact, quick;
    ASSERT_TRUE(VLatinPrimaries::FromIterator(coll, exact)) << locale;
    const bool answers = VLatinPrimaries::FromTailoring(coll, quick);
    if (madeOn) {
      EXPECT_TRUE(answers) << locale;
    }
    if (answers) {
      for (int c = 0; c < VLatinPrimaries::kLimit; ++c) {
        EXPECT_EQ(quick.fCount[size_t(c)], exact.fCount[size_t(c)]) << locale << " U+" << std::hex << c;
      }
    }
    ucol_close(coll);
  }
}
