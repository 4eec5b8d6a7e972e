#include <gtest/gtest.h>

#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(TextVString, CaseMappingBeyondAscii) {
  struct Case { const char* in; const char* upper; const char* lower; } cases[] = {
      {"straße", "STRASSE", "straße"},                   // ß grows into two letters
      {"Istanbul ıi", "ISTANBUL II", "istanbul ıi"},     // root rules: dotless ı upper-cases to I, I lowers to i
      {"İ", "İ", "i\xCC\x87"},                           // dotted capital I lowers to i + combining dot
      {"ÉCOLE élève", "ÉCOLE ÉLÈVE", "école élève"},
      {"ΣΟΦΟΣ", "ΣΟΦΟΣ", "σοφος"},                        // final sigma
      {"ǆ", "Ǆ", "ǆ"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    VString up(c.in), low(c.in);
    up.ToUpperCase();
    low.ToLowerCase();
    EXPECT_EQ(up.ToUTF8(), c.upper) << c.in;
    EXPECT_EQ(low.ToUTF8(), c.lower) << c.in;
  }
}

TEST(TextVString, ComposeAndDecompose) {
  struct Case { const char* composed; const char* decomposed; } cases[] = {
      {"\xC3\xA9", "e\xCC\x81"},                          // é
      {"\xE1\xBB\x87", "e\xCC\xA3\xCC\x82"},              // ệ: marks in canonical order
      {"\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1"},       // Hangul syllable
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    VString s(c.decomposed);
    s.Compose();
    EXPECT_EQ(s.ToUTF8(), c.composed);
    s.Decompose();
    EXPECT_EQ(s.ToUTF8(), c.decomposed);
  }
  VString reordered("e\xCC\x82\xCC\xA3");  // marks out of canonical order compose all the same
  reordered.Compose();
  EXPECT_EQ(reordered.ToUTF8(), "\xE1\xBB\x87");
  UniChar lone[] = {0xD800, 'e', 0x0301};
  VString broken(lone, 3);
  broken.Compose();  // a lone surrogate does not stop the rest
  EXPECT_EQ(broken.GetLength(), 2);
}
