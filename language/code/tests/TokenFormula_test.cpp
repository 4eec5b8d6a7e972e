#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "CodeTestSupport.h"
#include "language/code/tokens/ExtendedReal.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/values/runtime/MacHandles.h"

using namespace q7;
using namespace q7test;

namespace {

// A formula whose token area holds exactly these bytes.
FormulaHandle RawFormula(const std::vector<uint8_t>& tokens) {
  char** h = nouvhandle(kFormulaHeaderSize + int(tokens.size()), 0);
  WriteFormulaHeader(reinterpret_cast<uint8_t*>(*h), sWORD(tokens.size()));
  if (!tokens.empty()) std::memcpy(*h + kFormulaHeaderSize, tokens.data(), tokens.size());
  return reinterpret_cast<FormulaHandle>(h);
}

}  // namespace

TEST(TokenFormula, NewFormulaIsAnEmpty32ByteBlockWithMagicAndVersion) {
  Formula f(CreateFormula());
  ASSERT_NE(f.Get(), nullptr);
  EXPECT_EQ(GetHandleSize(reinterpret_cast<char**>(f.Get())), 32);
  const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 13, 0};
  EXPECT_EQ(std::memcmp(GetFormulaBytes(f.Get()), expected, 16), 0);

  champoper token;
  short position = 0;
  getchamp(f.Get(), &token, &position);
  EXPECT_EQ(token.GetKind(), plusrien);
  EXPECT_EQ(position, 0);
  EXPECT_FALSE(VQ7TokenIterator(f.Get()).IsValid());
  EXPECT_FALSE(VQ7TokenIterator(nullptr).IsValid());

  FormulaHandle h = f.Release();
  DisposeFormula(h);
  EXPECT_EQ(h, nullptr);
  DisposeFormula(h);  // null is accepted
}

TEST(TokenFormula, StoredSizesFollowKindSubtypeAndStringLength) {
  struct Case {
    champoper token;
    int size;
  };
  champoper name255 = Token(variab);
  name255.fBytes[2] = 255;
  champoper name254 = Token(variab);
  name254.fBytes[2] = 254;
  champoper field = Token(xcritere);
  field.Set<sWORD>(6, 2);
  champoper negativeDepth = Token(xcritere);
  negativeDepth.Set<sWORD>(6, -1);
  const Case cases[] = {
      {Token(operation), 4}, {Token(fonction), 4}, {Token(parametre), 4}, {Token(pareng), 2},
      {Token(si), 2}, {Token(tokenRightSubscript), 2}, {name255, 258}, {name254, 258},
      {StringToken(comment, "abc", 4), 8}, {StringToken(localvar, ""), 4}, {field, 12},
      {negativeDepth, 0}, {ConstantToken(kCV_String), 6}, {ConstantToken(kCV_Real), 14},
      {ConstantToken(kCV_Date), 10}, {ConstantToken(kCV_Long), 8}, {ConstantToken(kCV_Time), 8},
      {ConstantToken(kCV_Long8), 12}, {ConstantToken(kCV_StrFix), 0}, {ConstantToken(kCV_Boolean), 0},
      {Token(ordre), 0}, {Token(unused), 0}, {Token(tokenVariable), 0}, {Token(45), 0}, {Token(200), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetTokenSize(&c.token), c.size) << "kind " << int(c.token.GetKind()) << " subtype "
                                              << int(c.token.GetSubtype());
}

TEST(TokenFormula, ReadersWalkTokensAndDecodeTheRealConstant) {
  VQ7FormulaBuilder builder;
  builder.Put(StringToken(variab, "a"));
  builder.PutKeyword(assigne);
  builder.PutConstant(0.1);
  builder.PutOperation(kOpPlus);
  builder.PutField(0, 3);
  Formula f(builder.Create());

  champoper token;
  short position = 0;
  const uint8_t kinds[] = {variab, assigne, constante, operation, xcritere};
  const short ends[] = {4, 6, 20, 24, 32};
  for (int i = 0; i < 5; ++i) {
    getchamp(f.Get(), &token, &position);
    EXPECT_EQ(token.GetKind(), kinds[i]);
    EXPECT_EQ(position, ends[i]);
    if (i == 2) {
      EXPECT_EQ(token.Get<double>(4), 0.1);
    }
  }
  getchamp(f.Get(), &token, &position);
  EXPECT_EQ(token.GetKind(), plusrien);

  // get2champ walks the same way and points into the block.
  const champoper* stored;
  position = 0;
  int count = 0;
  for (get2champ(f.Get(), &stored, &position); stored->GetKind() != plusrien; get2champ(f.Get(), &stored, &position))
    ++count;
  EXPECT_EQ(count, 5);
  EXPECT_EQ(stored, GetEndToken());

  // The iterator gives starts and ends.
  VQ7TokenIterator it(f.Get());
  ++it;
  ++it;
  EXPECT_EQ(it.GetToken().GetKind(), constante);
  EXPECT_EQ(it.GetTokenStart(), 6);
  EXPECT_EQ(it.GetTokenEnd(), 20);
}

TEST(TokenFormula, UnreadableTokensEndTheWalk) {
  // A kind without a size (its flags kept), a constant subtype without a size, a string
  // running past the end of the token area, a field path deeper than a record holds.
  const std::vector<std::vector<uint8_t>> cases = {
      {pareng, 0, ordre, 7, parend, 0},
      {pareng, 0, constante, 0, kCV_Boolean, 0, parend, 0},
      {pareng, 0, variab, 0, 200, 'a'},
      {pareng, 0, xcritere, 0, 1, 0, 1, 0, 0x80, 0},
  };
  for (const auto& bytes : cases) {
    Formula f(RawFormula(bytes));
    champoper token;
    short position = 0;
    getchamp(f.Get(), &token, &position);
    EXPECT_EQ(token.GetKind(), pareng);
    getchamp(f.Get(), &token, &position);
    EXPECT_EQ(token.GetKind(), plusrien);
    EXPECT_EQ(position, 4);
    EXPECT_FALSE(IsWellFormedTokenArea(bytes.data(), int(bytes.size())));
  }
  Formula kindless(RawFormula(cases[0]));
  champoper token;
  short position = 2;
  getchamp(kindless.Get(), &token, &position);
  EXPECT_EQ(token.GetFlags(), 7);

  // A header claiming more than the block holds is read only as far as the block goes.
  Formula lying(RawFormula({pareng, 0}));
  SetFormulaLength(lying.Get(), 30000);
  EXPECT_EQ(GetReadableTokenLength(lying.Get()), 2);
}

TEST(ExtendedReal, MatchesTheX87LayoutAndRoundTrips) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, 4.9406564584124654e-324,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 123456789.123456789};
  for (double v : values) {
    uint8_t ours[10];
    Convert8To10(v, ours);
#if defined(__x86_64__) || defined(__i386__)
    // x87 stores the mantissa first (little-endian), then the sign and exponent word.
    long double x = v;
    uint8_t native[16] = {};
    std::memcpy(native, &x, 10);
    uint8_t rearranged[10];
    std::memcpy(rearranged, native + 8, 2);
    for (int w = 0; w < 4; ++w) std::memcpy(rearranged + 2 + 2 * w, native + 6 - 2 * w, 2);
    EXPECT_EQ(std::memcmp(ours, rearranged, 10), 0) << v;
#endif
    double back;
    Convert10To8(ours, &back);
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
  }
  const uint8_t one[10] = {0xFF, 0x3F, 0x00, 0x80, 0, 0, 0, 0, 0, 0};
  uint8_t ours[10];
  Convert8To10(1.0, ours);
  EXPECT_EQ(std::memcmp(ours, one, 10), 0);
  uint8_t nan[10];
  Convert8To10(std::numeric_limits<double>::quiet_NaN(), nan);
  double back;
  Convert10To8(nan, &back);
  EXPECT_TRUE(std::isnan(back));
  // Beyond the range of a 64-bit real.
  const uint8_t huge[10] = {0xFE, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0x80};
  Convert10To8(huge, &back);
  EXPECT_TRUE(std::isinf(back));
}

TEST(FormulaBuilder, CreateWritesTheHeaderAndKeepsItsBytes) {
  VQ7FormulaBuilder builder;
  builder.PutCommand(300);
  Formula f(builder.Create());
  EXPECT_EQ(GetHandleSize(reinterpret_cast<char**>(f.Get())), 32);
  EXPECT_EQ(GetFormulaLength(f.Get()), 4);
  EXPECT_EQ(GetFormulaVersion(f.Get()), 13);
  EXPECT_EQ(f.Tokens(), (std::vector<uint8_t>{fonction, 0, 0x2C, 0x01}));
  Formula again(builder.Create());
  EXPECT_NE(again.Get(), f.Get());
  EXPECT_EQ(again.Tokens(), f.Tokens());
  builder.Clear();
  EXPECT_EQ(builder.GetByteCount(), 0u);
}

TEST(FormulaBuilder, AppendsEachTokenKindInItsStoredForm) {
  VQ7FormulaBuilder builder;
  EXPECT_TRUE(builder.PutKeyword(si));
  EXPECT_FALSE(builder.PutKeyword(plusrien));
  EXPECT_FALSE(builder.PutKeyword(variab));
  EXPECT_TRUE(builder.PutParameter(-1));
  EXPECT_TRUE(builder.PutField(3, 5));
  EXPECT_TRUE(builder.PutMember(vkit::VString("len")));
  EXPECT_TRUE(builder.Put(ConstantToken(kCV_StrFix)));  // no size: nothing appended
  Formula f(builder.Create());
  EXPECT_EQ(f.Tokens(), (std::vector<uint8_t>{si, 0, parametre, 0, 0xFF, 0xFF, xcritere, 0, 5, 0, 3, 0, 0, 0,
                                              tokenMember, 0, 3, 'l', 'e', 'n'}));
}

TEST(FormulaBuilder, VariablesWithElementsAndTextCuts) {
  vardef v;
  v.fScope = kScopeLocal;
  v.fName[0] = 1;
  v.fName[1] = 'x';
  v.fIndex = 5;
  VQ7FormulaBuilder builder;
  EXPECT_TRUE(builder.PutVariable(v));
  Formula f(builder.Create());
  std::vector<uint8_t> kinds;
  for (VQ7TokenIterator it(f.Get()); it.IsValid(); ++it) {
    kinds.push_back(it.GetToken().GetKind());
    if (kinds.size() == 3) {
      EXPECT_EQ(it.GetToken().Get<double>(4), 5.0);
    }
  }
  EXPECT_EQ(kinds, (std::vector<uint8_t>{localvar, leftbracket, constante, rightbracket}));
  v.fScope = 3;
  EXPECT_FALSE(builder.PutVariable(v));

  // 300 bytes keep their first 255; a text of two-byte letters is cut after a whole one.
  builder.Clear();
  builder.PutConstant(vkit::VString(std::string(300, 'x')));
  std::u16string accents(200, u'\u00E9');
  builder.PutConstant(vkit::VString(accents));
  Formula texts(builder.Create());
  VQ7TokenIterator it(texts.Get());
  EXPECT_EQ(it.GetToken().StringAt(4)[0], 255);
  ++it;
  EXPECT_EQ(it.GetToken().StringAt(4)[0], 254);
}

TEST(FormulaBuilder, ConstantsFromValueCells) {
  VQ7FormulaBuilder builder;
  champvar cell{};
  cell.fKind = kCV_Long;
  cell.SetLong(42);
  EXPECT_TRUE(builder.PutConstant(cell));
  cell.fKind = kCV_Date;
  cell.SetDate(datum{5, 1, 2024});
  EXPECT_TRUE(builder.PutConstant(cell));
  cell.fKind = kCV_Time;
  cell.SetLong(3725);
  EXPECT_TRUE(builder.PutConstant(cell));
  cell.fKind = kCV_Undefined;
  EXPECT_FALSE(builder.PutConstant(cell));
  Formula f(builder.Create());
  VQ7TokenIterator it(f.Get());
  EXPECT_EQ(it.GetToken().GetSubtype(), kCV_Real);
  EXPECT_EQ(it.GetToken().Get<double>(4), 42.0);
  ++it;
  EXPECT_EQ(it.GetToken().GetSubtype(), kCV_Date);
  EXPECT_EQ(it.GetToken().Get<sWORD>(8), 2024);
  ++it;
  EXPECT_EQ(it.GetToken().GetSubtype(), kCV_Time);
  EXPECT_EQ(it.GetToken().Get<sLONG>(4), 3725);
}

TEST(TokenKinds, Names) {
  EXPECT_STREQ(tokenTypeName(operation), "operation");
  EXPECT_STREQ(tokenTypeName(localvar), "localvar");
  EXPECT_STREQ(tokenTypeName(tokenRightSubscript), "tokenRightSubscript");
  EXPECT_STREQ(tokenTypeName(lastTokenConst), "lastTokenConst");
  EXPECT_STREQ(tokenTypeName(45), "");
  EXPECT_STREQ(tokenTypeName(50), "");
  EXPECT_STREQ(tokenTypeName(52), "");
}
