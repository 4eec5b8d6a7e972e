#include <gtest/gtest.h>

#include "CodeTestSupport.h"
#include "language/code/tokens/VQ7FormulaCache.h"

using namespace q7;
using namespace q7test;

namespace {

// A tokenizer that counts its calls and gives a one-token formula, or null for "bad".
struct CountingTokenizer {
  int fCalls = 0;
  VQ7FormulaCache::Tokenizer Get() {
    return [this](const VDBQ7TableProxy*, const vkit::VString& text, VQ7Database*, bool, bool) -> FormulaHandle {
      ++fCalls;
      if (text.Std() == u"bad") return nullptr;
      VQ7FormulaBuilder builder;
      builder.PutConstant(text);
      return builder.Create();
    };
  }
};

}  // namespace

TEST(FormulaCache, KeepsTheMostRecentlyUsedFormulas) {
  CountingTokenizer tokenizer;
  VQ7FormulaCache cache(nullptr, 1, false, tokenizer.Get());
  const vkit::VString a("a"), b("b");
  auto first = cache.GetFormula(nullptr, a, false);
  cache.GetFormula(nullptr, a, false);
  EXPECT_EQ(tokenizer.fCalls, 1);
  cache.GetFormula(nullptr, b, false);
  auto again = cache.GetFormula(nullptr, a, false);
  EXPECT_EQ(tokenizer.fCalls, 3);
  // The formula dropped from the cache stays valid for its holder.
  ASSERT_TRUE(first);
  EXPECT_NE(first.Get(), again.Get());
  EXPECT_EQ(GetFormulaLength(first->GetFormula()), 6);

  // Two entries: A is used again, so B is the one dropped.
  VQ7FormulaCache two(nullptr, 2, false, tokenizer.Get());
  tokenizer.fCalls = 0;
  two.GetFormula(nullptr, a, false);
  two.GetFormula(nullptr, b, false);
  two.GetFormula(nullptr, a, false);
  two.GetFormula(nullptr, vkit::VString("c"), false);
  two.GetFormula(nullptr, a, false);
  EXPECT_EQ(tokenizer.fCalls, 3);
  two.GetFormula(nullptr, b, false);
  EXPECT_EQ(tokenizer.fCalls, 4);
}

TEST(FormulaCache, KeysTablesOptionsCapacityAndFailures) {
  FakeStructure structure;
  structure.fTables[3] = {u"Invoices", {u"No"}};
  StStructure install(&structure);
  CountingTokenizer tokenizer;
  VQ7FormulaCache cache(nullptr, 10, false, tokenizer.Get());
  const vkit::VString text("x");
  cache.GetFormula(nullptr, text, false);
  cache.GetFormula(structure.GetCritHandle(3), text, false);
  cache.GetFormula(nullptr, text, true);
  EXPECT_EQ(cache.GetCount(), 3u);
  EXPECT_EQ(tokenizer.fCalls, 3);

  EXPECT_FALSE(cache.GetFormula(nullptr, vkit::VString("bad"), false));
  EXPECT_FALSE(cache.GetFormula(nullptr, vkit::VString("bad"), false));
  EXPECT_EQ(tokenizer.fCalls, 5);  // a failed text is tried again

  cache.Resize(10);
  EXPECT_EQ(cache.GetCount(), 3u);
  cache.Resize(4);
  EXPECT_EQ(cache.GetCount(), 0u);
  cache.Resize(0);
  EXPECT_FALSE(cache.GetFormula(nullptr, text, false));
  EXPECT_EQ(tokenizer.fCalls, 5);
}
