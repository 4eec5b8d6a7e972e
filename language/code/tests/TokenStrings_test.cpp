#include <gtest/gtest.h>

#include <cstring>

#include "CodeTestSupport.h"
#include "language/code/tokens/FormulaFrom55.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/values/runtime/MacHandles.h"

using namespace q7;
using namespace q7test;

namespace {

// A formula of raw token bytes (as packed code of older versions holds them).
FormulaHandle RawFormula(const std::vector<uint8_t>& tokens) {
  char** h = nouvhandle(kFormulaHeaderSize + int(tokens.size()), 0);
  WriteFormulaHeader(reinterpret_cast<uint8_t*>(*h), sWORD(tokens.size()));
  if (!tokens.empty()) std::memcpy(*h + kFormulaHeaderSize, tokens.data(), tokens.size());
  return reinterpret_cast<FormulaHandle>(h);
}

class TokenStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseGeneratedTables(); }
};

}  // namespace

TEST_F(TokenStringsTest, TextsAreCutOnCharacterBoundaries) {
  EXPECT_EQ(UTF8CutLength("abc", 5), 3u);
  EXPECT_EQ(UTF8CutLength("a\xC3\xA9", 2), 1u);
  EXPECT_EQ(UTF8CutLength("\xE2\x82\xAC\xE2\x82\xAC", 5), 3u);
  unsigned char out[8];
  EXPECT_EQ(VStringToTokenString(vkit::VString(u"\u00E9\u00E9\u00E9\u00E9"), out, sizeof out), 6);
  vkit::VString back;
  TokenStringToVString(out, back);
  EXPECT_EQ(back.Std(), u"\u00E9\u00E9\u00E9");
}

TEST_F(TokenStringsTest, MacRomanStringsGrowOrStayInPlace) {
  // A text constant of one Mac Roman e-acute, then a parenthesis; then the same letter
  // followed by a plain one.
  Formula grows(RawFormula({constante, 0, kCV_String, 0, 1, 0x8E, pareng, 0}));
  ConvertAsciiFormulaToUnicode(grows.Get());
  EXPECT_EQ(grows.Tokens(), (std::vector<uint8_t>{constante, 0, kCV_String, 0, 2, 0xC3, 0xA9, 0, pareng, 0}));
  EXPECT_EQ(GetFormulaVersion(grows.Get()), 13);  // the version word is left alone

  Formula inPlace(RawFormula({constante, 0, kCV_String, 0, 2, 0x8E, 'a', 0, pareng, 0}));
  ConvertAsciiFormulaToUnicode(inPlace.Get());
  EXPECT_EQ(inPlace.Tokens(), (std::vector<uint8_t>{constante, 0, kCV_String, 0, 3, 0xC3, 0xA9, 'a', pareng, 0}));

  // And back to Mac Roman: the formula shrinks.
  ConvertUnicodeFormulaToAscii(grows.Get());
  EXPECT_EQ(grows.Tokens(), (std::vector<uint8_t>{constante, 0, kCV_String, 0, 1, 0x8E, pareng, 0}));
}

TEST_F(TokenStringsTest, ConvertsEveryStringBearingKindButMembersAndReferences) {
  const std::vector<uint8_t> bytes = {
      variab, 0, 1, 0x9F,                    // u-umlaut
      externq7, 0, 5, 0x02, 0x81, 0x82, 0x83, 0x84,  // reference form: untouched
      xconstant, 0, 1, 0xA7,                 // sharp s
      tokenMember, 0, 1, 0x8E,               // member names are always UTF-8
      comment, 0, 0, 0, 1, 0xC9,             // ellipsis
      localvar, 0, 3, 'a', 'b', 'c',         // plain ASCII: never re-encoded
  };
  Formula f(RawFormula(bytes));
  ConvertAsciiFormulaToUnicode(f.Get());
  std::vector<std::u16string> texts;
  for (VQ7TokenIterator it(f.Get()); it.IsValid(); ++it) {
    const champoper& t = it.GetToken();
    const int offset = t.GetKind() == comment ? 4 : 2;
    if (t.GetKind() == externq7) {
      EXPECT_EQ(std::memcmp(t.fBytes + 2, bytes.data() + 6, 6), 0);
      continue;
    }
    vkit::VString s;
    TokenStringToVString(t.StringAt(offset), s);
    texts.push_back(s.Std());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\u00FC", u"\u00DF", u"\uFFFD", u"\u2026", u"abc"}));
}

TEST_F(TokenStringsTest, OlderLayoutBecomesTheCurrentOne) {
  std::vector<uint8_t> old = {
      variab, 0, 3, 'a', 'b', 'c', 0, 0,                   // fixed slot of 8 bytes
      xproc, 0, 2, 'M', 0x8E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 16-byte slot, Mac Roman
      xcritere, 0, 1, 0, 2, 0, 7, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0,      // depth 7 read as 18 bytes
      constante, 0, kCV_Boolean, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // no size now: dropped
      pareng, 0,
      xconstant, 0, 1, 'k',                                             // ends the conversion
      parend, 0,
  };
  Formula f(RawFormula(old));
  Formula converted(ConvertFormulaFrom55(f.Get()));
  ASSERT_NE(converted.Get(), nullptr);
  std::vector<uint8_t> expected = {variab, 0, 3, 'a', 'b', 'c',
                                   xproc, 0, 3, 'M', 0xC3, 0xA9,
                                   xcritere, 0, 1, 0, 2, 0, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0,
                                   pareng, 0};
  EXPECT_EQ(converted.Tokens(), expected);
  EXPECT_EQ(f.Tokens(), old);  // the old formula is not changed

  // A name token cut short by the end of the formula ends the conversion.
  Formula cut(RawFormula({pareng, 0, variab, 0}));
  Formula fromCut(ConvertFormulaFrom55(cut.Get()));
  EXPECT_EQ(fromCut.Tokens(), (std::vector<uint8_t>{pareng, 0}));
}
