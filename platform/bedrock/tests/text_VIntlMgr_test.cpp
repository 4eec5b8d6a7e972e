#include <gtest/gtest.h>

#include "platform/bedrock/text/VIntlMgr.h"

using namespace vkit;

TEST(TextVIntlMgr, DialectCodesAndLanguageTags) {
  struct Case { DialectCode code; const char* tag; } cases[] = {
      {1033, "en-US"}, {1036, "fr-FR"}, {2057, "en-GB"}, {1031, "de-DE"}, {3084, "fr-CA"},
      {1041, "ja-JP"}, {2052, "zh-CN"}, {1055, "tr-TR"}, {3082, "es-ES"}, {1049, "ru-RU"},
  };
  for (const auto& c : cases) {
    VString tag;
    EXPECT_TRUE(VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(c.code, tag)) << c.code;
    EXPECT_EQ(tag.ToUTF8(), c.tag);
    DialectCode back = 0;
    EXPECT_TRUE(VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(VString(c.tag), back)) << c.tag;
    EXPECT_EQ(back, c.code) << c.tag;
  }
  VString tag;
  EXPECT_TRUE(VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(1036, tag, '_'));
  EXPECT_EQ(tag.ToUTF8(), "fr_FR");
  EXPECT_FALSE(VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(0xFFFF, tag));
  EXPECT_TRUE(tag.IsEmpty());
  // The traditional Spanish sort keeps its language tag.
  EXPECT_TRUE(VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(1034, tag));
  EXPECT_EQ(tag.ToUTF8(), "es-ES");

  struct Lenient { const char* tag; bool languageOnly; bool exact; bool ok; DialectCode code; } lenient[] = {
      {"fr", true, false, true, 1036},
      {"fr", false, false, false, 0},
      {"fr_FR", true, true, true, 1036},
      {"FR-fr", true, true, true, 1036},
      {"fr-XX", true, false, true, 1036},   // unknown region: the language's primary dialect
      {"fr-XX", true, true, false, 0},
      {"zh-Hans", true, false, true, 2052},
      {"xx-YY", true, false, false, 0},
      {"", true, false, false, 0},
      {"not a tag", true, false, false, 0},
  };
  for (const auto& c : lenient) {
    DialectCode code = DC_USER;
    EXPECT_EQ(VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(VString(c.tag), code, c.languageOnly, c.exact), c.ok)
        << c.tag;
    EXPECT_EQ(code, c.ok ? c.code : DC_USER) << c.tag;
  }
}

TEST(TextVIntlMgr, ResolveAndScript) {
  EXPECT_EQ(VIntlMgr::ResolveDialectCode(0x0C), 1036u);  // bare French
  EXPECT_EQ(VIntlMgr::ResolveDialectCode(1036), 1036u);
  EXPECT_EQ(VIntlMgr::ResolveDialectCode(0xABCD), DC_ENGLISH_US);
  EXPECT_NE(VIntlMgr::ResolveDialectCode(DC_USER), DC_USER);
  EXPECT_EQ(VIntlMgr::DialectCodeToScriptCode(1041), 1);
  EXPECT_EQ(VIntlMgr::DialectCodeToScriptCode(1049), 7);
  EXPECT_EQ(VIntlMgr::DialectCodeToScriptCode(1036), 0);
  std::vector<DialectCode> dialects;
  std::vector<VString> names;
  VIntlMgr::GetDialectsHavingCollator(dialects, &names);
  ASSERT_EQ(dialects.size(), names.size());
  EXPECT_NE(std::find(dialects.begin(), dialects.end(), 1036u), dialects.end());
}

TEST(TextVIntlMgr, ConventionsOfTheDialect) {
  struct Case {
    DialectCode code; const char* decimal; const char* thousands; EDateOrder order; const char* dateSep;
  } cases[] = {
      {1033, ".", ",", DO_MONTH_DAY_YEAR, "/"},
      {1036, ",", "\xE2\x80\xAF", DO_DAY_MONTH_YEAR, "/"},  // narrow no-break space
      {1031, ",", ".", DO_DAY_MONTH_YEAR, "."},
      {1041, ".", ",", DO_YEAR_MONTH_DAY, "/"},
  };
  for (const auto& c : cases) {
    auto mgr = AdoptRef(VIntlMgr::Create(c.code));
    ASSERT_TRUE(mgr) << c.code;
    EXPECT_EQ(mgr->GetDialectCode(), c.code);
    EXPECT_EQ(mgr->GetDecimalSeparator().ToUTF8(), c.decimal) << c.code;
    EXPECT_EQ(mgr->GetThousandsSeparator().ToUTF8(), c.thousands) << c.code;
    EXPECT_EQ(mgr->GetDateOrder(), c.order) << c.code;
    EXPECT_EQ(mgr->GetDateSeparator().ToUTF8(), c.dateSep) << c.code;
    EXPECT_EQ(mgr->GetTimeSeparator().ToUTF8(), ":") << c.code;
    EXPECT_FALSE(mgr->GetShortDatePattern().IsEmpty());
    EXPECT_FALSE(mgr->GetLongDatePattern().IsEmpty());
    EXPECT_FALSE(mgr->GetShortTimePattern().IsEmpty());
    EXPECT_FALSE(mgr->GetLongTimePattern().IsEmpty());
  }
  auto us = AdoptRef(VIntlMgr::Create(1033));
  EXPECT_EQ(us->GetShortDatePattern().ToUTF8(), "M/d/yy");
  EXPECT_EQ(us->GetAMString().ToUTF8(), "AM");
}

TEST(TextVIntlMgr, CollatorFollowsTheDialect) {
  // Swedish sorts "ö" after "z"; French with "o".
  auto sv = AdoptRef(VIntlMgr::Create(1053));
  auto fr = AdoptRef(VIntlMgr::Create(1036));
  ASSERT_TRUE(sv && fr);
  EXPECT_EQ(sv->CompareString(VString("öl"), VString("zon")), 1);
  EXPECT_EQ(fr->CompareString(VString("öl"), VString("zon")), -1);
  // Turkish case mapping belongs to the Turkish manager, not to VString.
  auto tr = AdoptRef(VIntlMgr::Create(1055));
  VString s("istanbul");
  tr->ToUpperLowerCase(s, true);
  EXPECT_EQ(s.ToUTF8(), "\xC4\xB0STANBUL");
  VString accents("Élève");
  fr->ToUpperLowerCase(accents, true, false);
  EXPECT_EQ(accents.ToUTF8(), "ELEVE");
  // The options reach the collator.
  auto edges = AdoptRef(VIntlMgr::Create(1033, COL_ICU | COL_IgnoreWildCharInMiddle));
  EXPECT_FALSE(edges->EqualString_Like(VString("axb"), VString("a@b")));
  EXPECT_TRUE(AdoptRef(edges->Clone())->EqualString_Like(VString("a@b"), VString("a@b")));
  EXPECT_EQ(edges->GetWildChar(), u'@');
}

TEST(TextVIntlMgr, DefaultManager) {
  VIntlMgr* def = VIntlMgr::GetDefaultMgr();
  ASSERT_TRUE(def);
  EXPECT_EQ(def, VIntlMgr::GetDefaultMgr());
  auto sv = AdoptRef(VIntlMgr::Create(1053));
  VIntlMgr::SetDefaultMgr(sv.Get());
  EXPECT_EQ(VString("öl").CompareToString(VString("zon")), 1);
  VIntlMgr::SetDefaultMgr(def);
  EXPECT_EQ(VString("öl").CompareToString(VString("zon")), -1);
}

TEST(TextVIntlMgr, Digits) {
  EXPECT_TRUE(VIntlMgr::IsDigit('7'));
  EXPECT_TRUE(VIntlMgr::IsDigit(0x0667));  // Arabic-Indic seven
  EXPECT_EQ(VIntlMgr::CharDigitValue(0x0667), 7);
  EXPECT_FALSE(VIntlMgr::IsDigit('x'));
  EXPECT_EQ(VIntlMgr::CharDigitValue('x'), -1);
}
