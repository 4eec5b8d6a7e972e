#include <gtest/gtest.h>

#include <cstring>

#include "CodeTestSupport.h"
#include "language/code/tokens/PackedCodeSwap.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/values/runtime/MacHandles.h"

using namespace q7;
using namespace q7test;

namespace {

using Bytes = std::vector<uint8_t>;

struct TokensDeleter {
  void operator()(VQ7Tokens* t) const { t->Release(); }
};
using TokensPtr = std::unique_ptr<VQ7Tokens, TokensDeleter>;

const Bytes kMagic13 = {0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 13, 0};

Bytes Pack(const VQ7Tokens& code, bool unicode = true, bool swap = false) {
  vkit::VMemoryBuffer<> out;
  EXPECT_TRUE(code.Pack(out, unicode, swap));
  const auto* p = static_cast<const uint8_t*>(out.GetDataPtr());
  return Bytes(p, p + out.GetDataSize());
}

TokensPtr Read(const Bytes& bytes, sWORD* error = nullptr) {
  return TokensPtr(VQ7Tokens::CreateTokens(bytes.data(), bytes.size(), error));
}

TokensPtr CodeOf(std::initializer_list<std::function<void(VQ7FormulaBuilder&)>> lines) {
  TokensPtr code(VQ7Tokens::Create());
  for (const auto& line : lines) {
    VQ7FormulaBuilder b;
    line(b);
    EXPECT_TRUE(code->AddLine(b.Create()));
  }
  return code;
}

// A one-line block holding these token bytes.
Bytes OneLineBlock(const Bytes& tokens, sWORD version = 13) {
  Bytes block = {0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, uint8_t(version), 0, 0xFF, 0xFF};
  const sWORD length = sWORD(tokens.size());
  const sWORD record = sWORD(length + 18);
  block.insert(block.end(), {uint8_t(record), uint8_t(record >> 8), 0, 0, uint8_t(length), uint8_t(length >> 8), 0,
                             0, 0, 0, 0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, uint8_t(version), 0});
  block.insert(block.end(), tokens.begin(), tokens.end());
  block.insert(block.end(), {plusrien, 0});
  return block;
}

class PackedCodeTest : public ::testing::Test {
 protected:
  void SetUp() override { UseGeneratedTables(); }
};

}  // namespace

TEST_F(PackedCodeTest, EmptyCodeAndOneEmptyLine) {
  TokensPtr empty(VQ7Tokens::Create());
  const Bytes emptyBlock = Pack(*empty);
  EXPECT_EQ(emptyBlock, (Bytes{0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 0x0D, 0x00, 0x00, 0x00}));
  sWORD error = 99;
  EXPECT_EQ(Read(emptyBlock, &error), nullptr);
  EXPECT_EQ(error, 0);

  TokensPtr oneLine = CodeOf({[](VQ7FormulaBuilder&) {}});
  const Bytes block = Pack(*oneLine);
  const Bytes expected = {0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 0x0D, 0x00, 0xFF, 0xFF,  // count -1
                          0x12, 0x00,                                                  // L = 18
                          0, 0, 0, 0, 0, 0, 0, 0,                                      // header
                          0x45, 0x56, 0x53, 0x52, 0x4F, 0x49, 0x0D, 0x00,              // magic, version
                          0x08, 0x00};                                                 // end token
  EXPECT_EQ(block, expected);
  TokensPtr back = Read(block, &error);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(back->GetCount(), 1);
  EXPECT_EQ(back->GetVersion(), 13);
  EXPECT_EQ(GetFormulaLength(back->GetLine(1)), 0);
  EXPECT_EQ(GetHandleSize(reinterpret_cast<char**>(back->GetLine(1))), 18);
  EXPECT_TRUE(IsCCQ7Unicode(block.data(), block.size()));
}

TEST_F(PackedCodeTest, ConstantLayouts) {
  struct Case {
    std::function<void(VQ7FormulaBuilder&)> put;
    Bytes tokens;
  };
  const Case cases[] = {
      {[](VQ7FormulaBuilder& b) { b.PutConstant(vkit::VString("ab")); }, {2, 0, 0, 0, 2, 'a', 'b', 0}},
      {[](VQ7FormulaBuilder& b) { b.PutConstant(vkit::VString("")); }, {2, 0, 0, 0, 0, 0}},
      // 1.5: exponent word 0x3FFF, mantissa 0xC000 0000 0000 0000.
      {[](VQ7FormulaBuilder& b) { b.PutConstant(1.5); }, {2, 0, 1, 0, 0xFF, 0x3F, 0x00, 0xC0, 0, 0, 0, 0, 0, 0}},
      {[](VQ7FormulaBuilder& b) { b.PutConstant(-2.0); }, {2, 0, 1, 0, 0x00, 0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0}},
      {[](VQ7FormulaBuilder& b) {
         champoper t = ConstantToken(kCV_Date);
         t.Set<sWORD>(4, 5), t.Set<sWORD>(6, 1), t.Set<sWORD>(8, 2024);
         b.Put(t);
       },
       {2, 0, 4, 0, 5, 0, 1, 0, 0xE8, 0x07}},
      {[](VQ7FormulaBuilder& b) {
         champoper t = ConstantToken(kCV_Long);
         t.fBytes[3] = 1, t.Set<sLONG>(4, 0x12345678);
         b.Put(t);
       },
       {2, 0, 9, 1, 0x78, 0x56, 0x34, 0x12}},
      {[](VQ7FormulaBuilder& b) {
         champoper t = ConstantToken(kCV_Time);
         t.Set<sLONG>(4, 3725);
         b.Put(t);
       },
       {2, 0, 11, 0, 0x8D, 0x0E, 0, 0}},
      {[](VQ7FormulaBuilder& b) {
         champoper t = ConstantToken(kCV_Long8);
         t.Set<sLONG8>(4, -2);
         b.Put(t);
       },
       {2, 0, 25, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    TokensPtr code = CodeOf({c.put});
    const Bytes block = Pack(*code);
    EXPECT_EQ(block, OneLineBlock(c.tokens));
    TokensPtr back = Read(block);
    ASSERT_NE(back, nullptr);
    Formula f(DuplicateFormula(back->GetLine(1)));
    EXPECT_EQ(f.Tokens(), c.tokens);
  }
}

TEST_F(PackedCodeTest, MacRomanBlocksReadBackInUTF8) {
  // Version 12: a text constant "Café", a variable "Straße", a comment "…ü".
  const Bytes tokens = {constante, 0, 0, 0, 4, 'C', 'a', 'f', 0x8E, 0,
                        variab, 0, 6, 'S', 't', 'r', 'a', 0xA7, 'e', 0,
                        comment, 0, 0, 0, 2, 0xC9, 0x9F, 0};
  const Bytes block = OneLineBlock(tokens, 12);
  EXPECT_FALSE(IsCCQ7Unicode(block.data(), block.size()));
  TokensPtr code = Read(block);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->GetVersion(), 12);
  std::vector<std::u16string> texts;
  for (VQ7TokenIterator it(code->GetLine(1)); it.IsValid(); ++it) {
    vkit::VString s;
    TokenStringToVString(it.GetToken().StringAt(it.GetToken().GetKind() == variab ? 2 : 4), s);
    texts.push_back(s.Std());
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Caf\u00E9", u"Stra\u00DFe", u"\u2026\u00FC"}));
  // Only the comment needs a larger padded field; the header keeps version 12.
  EXPECT_EQ(GetFormulaLength(code->GetLine(1)), int(tokens.size()) + 2);
  EXPECT_EQ(GetFormulaVersion(code->GetLine(1)), 12);

  // A block without the magic words is the older form: Mac Roman too, version 0.
  Bytes legacy = block;
  std::fill(legacy.begin(), legacy.begin() + 8, 0);
  TokensPtr old = Read(legacy);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetVersion(), 0);
  EXPECT_EQ(GetFormulaLength(old->GetLine(1)), int(tokens.size()) + 2);

  // Packing in Mac Roman gives back the stored bytes and leaves the code in UTF-8.
  const Bytes repacked = Pack(*code, false);
  EXPECT_EQ(repacked, OneLineBlock(tokens, 12));
  EXPECT_EQ(GetFormulaLength(code->GetLine(1)), int(tokens.size()) + 2);
}

TEST_F(PackedCodeTest, CorpusRoundTripsUnchanged) {
  TokensPtr code = CodeOf({
      [](VQ7FormulaBuilder& b) {
        b.Put(StringToken(localvar, "total"));
        b.PutKeyword(assigne);
        b.PutCommand(300);
        b.PutKeyword(pareng);
        b.PutField(3, 5);
        b.PutKeyword(parend);
        b.PutOperation(kOpTimes);
        b.PutConstant(0.25);
      },
      [](VQ7FormulaBuilder&) {},
      [](VQ7FormulaBuilder& b) {
        b.PutKeyword(si);
        b.Put(StringToken(variab, "v\u00E9lo"));
        b.PutOperation(kOpAnd);
        b.Put(StringToken(globglobvar, "flag"));
        b.PutComment(vkit::VString(u"r\u00E9sum\u00E9 \u2603"));
      },
      [](VQ7FormulaBuilder& b) {
        b.Put(ReferenceToken(externq7, 1, 2));
        b.Put(ReferenceToken(xconstant, 3, 4));
        b.Put(StringToken(xproc, "Method"));
        b.PutParameter(2);
        champoper field = Token(xcritere);
        field.Set<sWORD>(2, 4), field.Set<sWORD>(4, 1), field.Set<sWORD>(6, 2);
        field.Set<sWORD>(8, 7), field.Set<sWORD>(10, 1);
        b.Put(field);
        b.Put(StringToken(tokenMember, "name"));
        b.PutKeyword(tokenLeftSubscript);
        b.PutKeyword(tokenRightSubscript);
        b.Put(StringToken(errchar, "@@", 4));
      },
      [](VQ7FormulaBuilder& b) {
        b.PutKeyword(beginSQL);
        champoper sql = StringToken(codeSQL, "SELECT 1", 4);
        sql.SetFlags(1);
        b.Put(sql);
        b.PutKeyword(endSQL);
      },
  });
  const Bytes block = Pack(*code);
  TokensPtr back = Read(block);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetCount(), code->GetCount());
  for (sLONG i = 1; i <= code->GetCount(); ++i) {
    Formula a(DuplicateFormula(code->GetLine(i))), b(DuplicateFormula(back->GetLine(i)));
    EXPECT_EQ(a.Tokens(), b.Tokens()) << "line " << i;
  }
  EXPECT_EQ(Pack(*back), block);

  // Through Mac Roman: the characters it has come back, and so do the bytes.
  TokensPtr viaMac = Read(Pack(*code, false));
  ASSERT_NE(viaMac, nullptr);
  Formula line3(DuplicateFormula(viaMac->GetLine(3)));
  VQ7TokenIterator it(line3.Get());
  ++it;
  vkit::VString name;
  TokenStringToVString(it.GetToken().StringAt(2), name);
  EXPECT_EQ(name.Std(), u"v\u00E9lo");

  // The other byte order converts there and back.
  Bytes swapped = Pack(*code, true, true);
  EXPECT_NE(swapped, block);
  EXPECT_EQ(Bytes(swapped.begin(), swapped.begin() + 2), (Bytes{0x56, 0x45}));
  ASSERT_TRUE(SwapProcQ7(kSwapToMachineOrder, swapped.size(), swapped.data()));
  EXPECT_EQ(swapped, block);
}

TEST_F(PackedCodeTest, PositiveCountsReadLikeNegativeOnes) {
  TokensPtr code = CodeOf({[](VQ7FormulaBuilder& b) { b.PutKeyword(si); }, [](VQ7FormulaBuilder&) {},
                           [](VQ7FormulaBuilder& b) { b.PutKeyword(finsi); }});
  Bytes block = Pack(*code);
  EXPECT_EQ(block[8], 0xFD);
  block[8] = 3, block[9] = 0;
  TokensPtr back = Read(block);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCount(), 3);
}

TEST_F(PackedCodeTest, MalformedBlocksAreRefused) {
  const Bytes good = OneLineBlock({variab, 0, 1, 'a', pareng, 0});
  struct Case {
    const char* what;
    Bytes block;
  };
  auto with = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    for (uint8_t byte : bytes) b.at(offset++) = byte;
    return b;
  };
  const Case cases[] = {
      {"shorter than the block header", Bytes(good.begin(), good.begin() + 9)},
      {"a record past the end", Bytes(good.begin(), good.end() - 1)},
      {"a zero record length", with(10, {0, 0})},
      {"a negative record length", with(10, {0xFE, 0xFF})},
      {"a record shorter than a header", with(10, {4, 0})},
      {"more lines than records", with(8, {0xFE, 0xFF})},
      {"a token length past the record", with(14, {40, 0})},
      {"a negative token length", with(14, {0xFF, 0xFF})},
      {"a string past the token area", with(30, {9})},
      {"an unknown token kind", with(28, {45})},
      {"a kind that is never stored", with(28, {ordre})},
      {"a constant subtype without a size", OneLineBlock({constante, 0, kCV_Boolean, 0, 0, 0, 0, 0})},
      {"a real constant past the end", OneLineBlock({constante, 0, kCV_Real, 0, 0, 0, 0, 0})},
      {"a text constant past the end", OneLineBlock({constante, 0, kCV_String, 0, 9, 'a'})},
      {"a negative field depth", OneLineBlock({xcritere, 0, 1, 0, 1, 0, 0xFF, 0xFF})},
      {"a field path past the end", OneLineBlock({xcritere, 0, 1, 0, 1, 0, 3, 0, 1, 0})},
      {"half a token", OneLineBlock({pareng})},
  };
  for (const Case& c : cases) {
    sWORD error = 0;
    erreure = 0;
    EXPECT_EQ(Read(c.block, &error), nullptr) << c.what;
    EXPECT_EQ(error, kPackedCodeMalformed) << c.what;
    EXPECT_EQ(erreure, kPackedCodeMalformed) << c.what;
    Bytes copy = c.block;  // the byte-order conversion stays within the block too
    SwapProcQ7(kSwapFromMachineOrder, copy.size(), copy.data());
  }
  sWORD error = 0;
  EXPECT_NE(Read(good, &error), nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(VQ7Tokens::CreateTokens(nullptr, 0, &error), nullptr);
  EXPECT_EQ(error, kPackedCodeMalformed);
}

TEST_F(PackedCodeTest, LinesTooLongForARecordAreNotPacked) {
  VQ7FormulaBuilder builder;
  const std::string name(255, 'n');
  for (int i = 0; i < 127; ++i) builder.Put(StringToken(variab, name.c_str()));
  TokensPtr code(VQ7Tokens::Create());
  ASSERT_TRUE(code->AddLine(builder.Create()));
  EXPECT_EQ(GetFormulaLength(code->GetLine(1)), 127 * 258);
  vkit::VMemoryBuffer<> out;
  EXPECT_FALSE(code->Pack(out, true, false));
}

TEST_F(PackedCodeTest, LinesAreOwnedAndReplaced) {
  TokensPtr code(VQ7Tokens::Create());
  EXPECT_FALSE(code->AddLine(nullptr));
  for (int i = 0; i < 250; ++i) ASSERT_TRUE(code->AddLine(CreateFormula()));
  EXPECT_EQ(code->GetCount(), 250);
  FormulaHandle same = code->GetLine(2);
  EXPECT_TRUE(code->SetLine(2, same));
  EXPECT_TRUE(code->SetLine(2, CreateFormula()));
  EXPECT_NE(code->GetLine(2), nullptr);
  FormulaHandle spare = CreateFormula();
  EXPECT_FALSE(code->SetLine(0, spare));
  EXPECT_FALSE(code->SetLine(251, spare));
  EXPECT_FALSE(code->SetLine(1, nullptr));
  DisposeFormula(spare);
  EXPECT_EQ(code->GetLine(251), nullptr);
}
