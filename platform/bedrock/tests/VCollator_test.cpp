#include <gtest/gtest.h>

#include <random>

#include <unicode/ucol.h>
#include <unicode/usearch.h>

#include "platform/bedrock/text/VCollator.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

namespace {

VRefPtr<VCollator> Root(uLONG options = COL_ICU) { return AdoptRef(VCollator::Create("", options)); }

// ICU's own comparison of a locale, at the primary and tertiary strengths, normalizing as
// the collator does (canonically equivalent texts compare equal): the reference.
class IcuReference {
 public:
  explicit IcuReference(const char* locale) {
    fPrimary = ucol_open(locale, &fStatus);
    fTertiary = ucol_open(locale, &fStatus);
    if (!IsValid()) return;
    ucol_setStrength(fPrimary, UCOL_PRIMARY);
    ucol_setStrength(fTertiary, UCOL_TERTIARY);
    ucol_setAttribute(fPrimary, UCOL_NORMALIZATION_MODE, UCOL_ON, &fStatus);
    ucol_setAttribute(fTertiary, UCOL_NORMALIZATION_MODE, UCOL_ON, &fStatus);
  }
  ~IcuReference() {
    ucol_close(fPrimary);
    ucol_close(fTertiary);
  }
  IcuReference(const IcuReference&) = delete;
  IcuReference& operator=(const IcuReference&) = delete;

  bool IsValid() const { return U_SUCCESS(fStatus); }
  UCollator* Primary() const { return fPrimary; }
  // -1, 0 or 1, as VCollator::CompareString.
  int Compare(const char16_t* a, int32_t la, const char16_t* b, int32_t lb, bool diacritical) const {
    const UCollationResult r = ucol_strcoll(diacritical ? fTertiary : fPrimary, a, la, b, lb);
    return r == UCOL_LESS ? -1 : r == UCOL_EQUAL ? 0 : 1;
  }

 private:
  UErrorCode fStatus = U_ZERO_ERROR;
  UCollator* fPrimary = nullptr;
  UCollator* fTertiary = nullptr;
};

}  // namespace

TEST(VCollator, CompareWithAndWithoutDiacritics) {
  auto c = Root();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->IsAsciiFastPathEnabled());
  struct Case { const char* a; const char* b; int plain; int diacritical; } cases[] = {
      {"é", "E", 0, 1},            // primary: accents and case ignored
      {"e", "E", 0, -1},           // lower case first at tertiary level
      {"abc", "ABC", 0, -1},
      {"Straße", "STRASSE", 0, 1},
      {"côte", "cote", 0, 1},
      {"a", "b", -1, -1},
      {"b", "A", 1, 1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"ab", "a", 1, 1},
      {"a\x01" "b", "ab", 0, 0},   // a control character is ignorable
      {"e\xCC\x81", "é", 0, 0},    // decomposed equals precomposed
      {"Zebra", "zèbre", -1, -1},
      {"item10", "item9", -1, -1}, // no numeric ordering
      {"a-b", "ab", -1, -1},      // punctuation is not ignorable
  };
  for (const auto& k : cases) {
    VString a(k.a), b(k.b);
    EXPECT_EQ(c->CompareString(a, b, false), k.plain) << k.a << " / " << k.b;
    EXPECT_EQ(c->CompareString(b, a, false), -k.plain) << k.b << " / " << k.a;
    EXPECT_EQ(c->CompareString(a, b, true), k.diacritical) << k.a << " / " << k.b;
    EXPECT_EQ(c->EqualString(a, b, false), k.plain == 0) << k.a << " / " << k.b;
  }
}

// The ASCII fast path, and its hand-over to ICU, must give exactly ICU's answer, for the root and for tailored locales
// (Czech "ch" is a contraction, Danish orders upper case first).
TEST(VCollator, AsciiFastPathAgreesWithIcu) {
  // Locales sharing a collation share its tables: variants of one language come in pairs.
  const char* locales[] = {"",      "en_US",  "fr_FR", "cs_CZ", "da_DK", "sv_SE", "es_ES", "es_ES@collation=traditional",
                           "de_DE", "de@collation=phonebook", "tr_TR", "en"};
  std::mt19937 rng(42);
  // Mostly ASCII, with a few characters that combine with or follow it.
  const char16_t alphabet[] = u"aAbBcChHlLzZ iI0 9-_.,'\x01\t@\u0308\u0301\u00e9\u00f6\u00c5\u00df\u00e6\u0131\u0141\u0338<"
                              u"4\u00b7\u0387\u00a0\ufdd1\u00e4\u00fe";
  for (const char* loc : locales) {
    auto c = AdoptRef(VCollator::Create(loc));
    ASSERT_TRUE(c) << loc;
    const IcuReference icu(loc);
    ASSERT_TRUE(icu.IsValid()) << loc;
    for (int n = 0; n < 3000; ++n) {
      std::u16string a, b;
      for (int k = int(rng() % 6); k > 0; --k) a.push_back(alphabet[rng() % (std::size(alphabet) - 1)]);
      for (int k = int(rng() % 6); k > 0; --k) b.push_back(alphabet[rng() % (std::size(alphabet) - 1)]);
      for (bool diacritical : {false, true})
        ASSERT_EQ(c->CompareString(a.data(), VIndex(a.size()), b.data(), VIndex(b.size()), diacritical),
                  icu.Compare(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), diacritical))
            << loc << (diacritical ? " tertiary" : " primary") << " [" << VString(a).ToUTF8() << "] ["
            << VString(b).ToUTF8() << "]";
    }
  }
}

// Contractions and prefix contexts: the first character of one compares by its own rank,
// and the comparison must hand over to ICU at the second (Catalan "l·l", Czech "ch",
// traditional Spanish "ll", the root's index contractions after U+FDD1).
TEST(VCollator, ContextsStartingWithAFastCharacterGoToIcu) {
  const char* locales[] = {"", "ca", "cs", "es@collation=traditional", "de@collation=phonebook", "da"};
  const char16_t* texts[] = {u"l\u00b7l", u"ll", u"lz", u"L\u00b7", u"L\u0387a", u"la", u"lm",
                             u"ch", u"cz", u"h", u"d", u"ca", u"c",
                             u"lla", u"llz", u"lo", u"m",
                             u"a\u0308", u"af", u"ae", u"\u00e4",
                             u"\ufdd1" u"4", u"4", u"5", u"\ufdd1L", u"l\x01\u00b7", u"aa", u"\u00e5"};
  for (const char* loc : locales) {
    auto c = AdoptRef(VCollator::Create(loc));
    ASSERT_TRUE(c) << loc;
    const IcuReference icu(loc);
    ASSERT_TRUE(icu.IsValid()) << loc;
    for (const char16_t* a : texts)
      for (const char16_t* b : texts) {
        VString va(a), vb(b);
        const int32_t la = int32_t(va.GetLength()), lb = int32_t(vb.GetLength());
        for (bool diacritical : {false, true})
          EXPECT_EQ(c->CompareString(va, vb, diacritical), icu.Compare(a, la, b, lb, diacritical))
              << loc << (diacritical ? " tertiary" : " primary") << " [" << va.ToUTF8() << "] [" << vb.ToUTF8()
              << "]";
        VIndex length = 0;
        const VIndex at = c->FindString(va.GetCPointer(), la, vb.GetCPointer(), lb, false, &length);
        UErrorCode ss = U_ZERO_ERROR;
        UStringSearch* search = usearch_openFromCollator(b, lb, a, la, icu.Primary(), nullptr, &ss);
        ASSERT_TRUE(U_SUCCESS(ss));
        const int32_t icuAt = usearch_first(search, &ss);
        EXPECT_EQ(at, icuAt == USEARCH_DONE ? -1 : icuAt) << loc << " [" << va.ToUTF8() << "] in [" << vb.ToUTF8() << "]";
        usearch_close(search);
      }
  }
}

TEST(VCollator, LikeWithWildcards) {
  auto c = Root();
  struct Case { const char* text; const char* pattern; bool plain; bool diacritical; } cases[] = {
      {"anything", "@", true, true},
      {"", "@", true, true},
      {"", "@@", true, true},
      {"Élan", "el@", true, false},       // at the end
      {"élan", "él@", true, true},
      {"Rhône", "@ONE", true, false},      // at the start
      {"Rhône", "@one", true, false},
      {"Montréal", "m@réal", true, false}, // in the middle
      {"Montréal", "M@real", true, false},
      {"Montréal", "M@réal", true, true},
      {"abcabc", "@b@b@", true, true},     // several
      {"abc", "@b@b@", false, false},
      {"abc", "a@c@", true, true},
      {"a", "a@a", false, false},          // the segments may not overlap
      {"aa", "a@a", true, true},
      {"abc", "abd@", false, false},
      {"abc", "abc", true, true},          // no wildcard: plain equality
      {"ABC", "abc", true, false},
      {"xyz", "@q@", false, false},
      {"naïve café", "@ive c@", true, false},
  };
  for (const auto& k : cases) {
    VString t(k.text), p(k.pattern);
    EXPECT_EQ(c->EqualString_Like(t, p, false), k.plain) << k.text << " ~ " << k.pattern;
    EXPECT_EQ(c->EqualString_Like(t, p, true), k.diacritical) << k.text << " ~ " << k.pattern;
    EXPECT_EQ(c->CompareString_Like(t, p, false) == 0, k.plain) << k.text << " ~ " << k.pattern;
  }
}

TEST(VCollator, CompareLikeOrdersByLiteralPrefix) {
  auto c = Root();
  EXPECT_EQ(c->CompareString_Like(VString("abd"), VString("abc@"), false), 1);
  EXPECT_EQ(c->CompareString_Like(VString("ab"), VString("abc@"), false), -1);
  EXPECT_EQ(c->CompareString_Like(VString("ABCzz"), VString("abc@"), false), 0);
}

TEST(VCollator, WildcardOnlyAtEdgesOption) {
  auto c = Root(COL_ICU | COL_IgnoreWildCharInMiddle);
  EXPECT_TRUE(c->EqualString_Like(VString("a@b"), VString("a@b"), false));
  EXPECT_FALSE(c->EqualString_Like(VString("axb"), VString("a@b"), false));
  EXPECT_TRUE(c->EqualString_Like(VString("xa@by"), VString("@a@b@"), false));
  EXPECT_FALSE(c->EqualString_Like(VString("xaby"), VString("@a@b@"), false));
  EXPECT_TRUE(c->EqualString_Like(VString("whatever"), VString("@"), false));
}

TEST(VCollator, FindBeginsEnds) {
  auto c = Root();
  VString text("Le Café de la Gare");
  VIndex len = 0;
  EXPECT_EQ(c->FindString(text.GetCPointer(), text.GetLength(), u"CAFE", 4, false, &len), 3);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(c->FindString(text.GetCPointer(), text.GetLength(), u"cafe", 4, true), -1);
  EXPECT_EQ(c->FindString(text.GetCPointer(), text.GetLength(), u"gare", 4, false), 14);
  EXPECT_EQ(c->FindString(text.GetCPointer(), text.GetLength(), u"xyz", 3, false), -1);
  // ASCII text and pattern take the fast path; the answers are the same.
  EXPECT_EQ(c->FindString(u"Le Cafe", 7, u"CAFE", 4, false), 3);

  EXPECT_TRUE(c->BeginsWithString(text.GetCPointer(), text.GetLength(), u"le ca", 5, false));
  EXPECT_FALSE(c->BeginsWithString(text.GetCPointer(), text.GetLength(), u"le ca", 5, true));
  EXPECT_FALSE(c->BeginsWithString(text.GetCPointer(), text.GetLength(), u"Café", 4, false));
  EXPECT_TRUE(c->EndsWithString(text.GetCPointer(), text.GetLength(), u"GARE", 4, false));
  EXPECT_FALSE(c->EndsWithString(text.GetCPointer(), text.GetLength(), u"Gar", 3, false));
}

TEST(VCollator, VStringGoesThroughTheDefaultCollator) {
  VString s("Île-de-France");
  EXPECT_TRUE(s.EqualToString(VString("ile-de-france")));
  EXPECT_FALSE(s.EqualToString(VString("ile-de-france"), true));
  EXPECT_EQ(s.CompareToString(VString("ILE-DE-FRANCF")), -1);
  EXPECT_TRUE(s.EqualToString_Like(VString("@DE@")));
  EXPECT_EQ(s.CompareToString_Like(VString("il@")), 0);
  EXPECT_TRUE(s.BeginsWith(VString("ile")));
  EXPECT_FALSE(s.BeginsWith(VString("ile"), true));
  EXPECT_TRUE(s.EndsWith(VString("FRANCE")));
  EXPECT_EQ(s.Find(VString("de")), 5);
  EXPECT_EQ(s.Find(VString("france"), 1), 8);
  EXPECT_EQ(s.Find(VString("france"), 1, true), 0);
  EXPECT_EQ(s.Find(VString("de"), 6), 0);
  EXPECT_EQ(s.Find(VString(""), 1), 0);
  EXPECT_EQ(s.Find(VString("e"), 100), 0);
}
