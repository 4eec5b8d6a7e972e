// Sort criteria lists and field tokens.
#include <gtest/gtest.h>

#include "data/language/VSortLines.h"
#include "data/tests/ShopStructure.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7TokenIterator.h"

namespace q7::test {

using namespace vkit;

namespace {

FormulaHandle FieldFormula(sWORD table, sWORD field) {
  VQ7FormulaBuilder b;
  b.PutField(table, field);
  return b.Create();
}

champoper FieldToken(sWORD table, sWORD field, sWORD level, sWORD subField) {
  champoper t{};
  t.SetKind(xcritere);
  t.Set(2, field);
  t.Set(4, table);
  t.Set(6, level);
  t.Set(8, subField);
  return t;
}

}  // namespace

class SortLines : public ::testing::Test {
 protected:
  SortLines() : fShop(ShopDefinition()) {}
  TestStructure fShop;
};

TEST_F(SortLines, RefusedKindsAndInsertPositions) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VDBQ7TableProxy* kinds = fShop.Table(kKinds);
  VSortLines lines;
  using Refused = std::pair<VDBQ7TableProxy*, sWORD>;
  for (auto [table, field] : {Refused{customers, kPhoto}, Refused{customers, kLinesField}, Refused{kinds, 15},
                              Refused{nullptr, kName}, Refused{customers, 0}})
    EXPECT_FALSE(lines.AddField(table, field, true, 0));
  EXPECT_EQ(lines.GetCount(), 0);
  EXPECT_TRUE(lines.AddField(customers, kName, true, 0));    // 0 appends
  EXPECT_TRUE(lines.AddField(customers, kCode, false, 1));   // 1 inserts first
  EXPECT_TRUE(lines.AddField(customers, kCount, true, 99));  // past the end appends
  EXPECT_TRUE(lines.AddField(customers, kNotes, true, VString("a.b"), 3));
  std::vector<sWORD> order;
  for (sLONG n = 1; n <= lines.GetCount(); ++n) {
    sWORD field = 0;
    lines.GetNth(n, nullptr, &field, nullptr, nullptr, nullptr);
    order.push_back(field);
  }
  EXPECT_EQ(order, (std::vector<sWORD>{kCode, kName, kNotes, kCount}));
  EXPECT_EQ(lines.FindField(customers, kNotes), 3);
  EXPECT_EQ(lines.FindField(customers, kPhoto), -1);
  EXPECT_TRUE(lines.AllFromSameTable(customers));
  bool ascending = true;
  EXPECT_TRUE(lines.GetNthAscending(1, &ascending));
  EXPECT_FALSE(ascending);
  EXPECT_FALSE(lines.GetNthAscending(5, &ascending));
  EXPECT_FALSE(lines.SetNthAscending(0, true));
  lines.SetLastOrder(false);
  EXPECT_TRUE(lines.GetNthAscending(4, &ascending));
  EXPECT_FALSE(ascending);
  VString path;
  lines.GetNth(3, nullptr, nullptr, nullptr, nullptr, nullptr, &path);
  EXPECT_EQ(path, VString("a.b"));
  lines.DeleteNth(0);
  lines.DeleteNth(1);
  EXPECT_EQ(lines.GetCount(), 3);
  EXPECT_EQ(lines.FindField(customers, kNotes), 2);
  // Copies are independent.
  VSortLines copy = lines;
  copy.Kill();
  EXPECT_EQ(lines.GetCount(), 3);
}

TEST_F(SortLines, FormulasOfOneFieldBecomeFieldCriteria) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VSortLines lines;
  EXPECT_FALSE(lines.AddFormula(nullptr, nullptr, true, 0));
  EXPECT_TRUE(lines.AddFormula(nullptr, FieldFormula(kCustomers, kCode), true, 0));
  EXPECT_FALSE(lines.HasFormula());
  EXPECT_EQ(lines.FindField(customers, kCode), 1);
  // A field and a constant stay a formula.
  VQ7FormulaBuilder b;
  b.PutField(kCustomers, kCode);
  b.PutOperation(1);
  b.PutConstant(1.0);
  EXPECT_TRUE(lines.AddFormula(nullptr, b.Create(), false, 1));
  EXPECT_TRUE(lines.HasFormula());
  EXPECT_FALSE(lines.AllFromSameTable(customers));
  EXPECT_EQ(lines.FindField(customers, kCode), 2);
  // An empty formula and a one-field formula of a picture are refused (and freed).
  EXPECT_FALSE(lines.AddFormula(nullptr, VQ7FormulaBuilder().Create(), true, 0));
  EXPECT_FALSE(lines.AddFormula(nullptr, FieldFormula(kCustomers, kPhoto), true, 0));
  EXPECT_EQ(lines.GetCount(), 2);

  VDBQ7TableProxy* table = customers;
  sWORD field = 9;
  FormulaHandle formula = nullptr;
  bool ascending = true;
  VString id("x");
  EXPECT_TRUE(lines.GetNth(0, &table, &field, &formula, &ascending, &id));
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(formula, nullptr);
  EXPECT_TRUE(id.IsEmpty());
  EXPECT_TRUE(lines.GetNth(1, &table, &field, &formula, &ascending, &id));
  EXPECT_EQ(table, nullptr);
  EXPECT_NE(formula, nullptr);

  // A field criterion gives a new formula of one field token.
  VQ7Database* database = nullptr;
  FormulaHandle made = nullptr;
  EXPECT_TRUE(lines.GetNthFormula(2, &database, &made));
  ASSERT_TRUE(made);
  VDBQ7TableProxy* back = nullptr;
  EXPECT_TRUE(_GetFieldFromFormula(made, &back, &field));
  EXPECT_EQ(back, customers);
  EXPECT_EQ(field, kCode);
  DisposeFormula(made);
  EXPECT_FALSE(lines.GetNthFormula(3, &database, &made));
  EXPECT_EQ(made, nullptr);

  // Setting a one-field formula turns criterion 1 into a field criterion, order kept.
  EXPECT_TRUE(lines.SetNthFormula(1, nullptr, FieldFormula(kCustomers, kName)));
  EXPECT_FALSE(lines.HasFormula());
  EXPECT_TRUE(lines.GetNthAscending(1, &ascending));
  EXPECT_FALSE(ascending);
  EXPECT_FALSE(lines.SetNthFormula(7, nullptr, FieldFormula(kCustomers, kName)));
  EXPECT_FALSE(lines.SetNthFormula(1, nullptr, nullptr));
}

TEST_F(SortLines, FieldTokens) {
  VDBQ7TableProxy* customers = fShop.Table(kCustomers);
  VDBQ7TableProxy* sub = customers->GetSubTable(kLinesField);
  struct Case { champoper token; bool ok; VDBQ7TableProxy* table; sWORD field; };
  const Case cases[] = {
      {FieldToken(kCustomers, kName, 0, 0), true, customers, kName},
      {FieldToken(kCustomers, 0, 0, 0), true, customers, 0},
      {FieldToken(kCustomers, kName, 1, 2), false, customers, kName},  // a level on no subtable
      {FieldToken(kCustomers, kLinesField, 1, kQty), true, sub, kQty},
      {FieldToken(kCustomers, kLinesField, 1, 0), false, sub, 0},
      {FieldToken(kCustomers, kLinesField, 1, 9), false, sub, 9},
      {FieldToken(kCustomers, kLinesField, 2, 1), false, nullptr, 0},
      {FieldToken(99, 1, 0, 0), false, nullptr, 0},
      {FieldToken(0, kTotal, 0, 0), true, fShop.Table(kOrders), kTotal},  // the context table
  };
  for (const Case& c : cases) {
    VDBQ7TableProxy* table = reinterpret_cast<VDBQ7TableProxy*>(1);
    sWORD field = -5;
    EXPECT_EQ(GetCritHandle(c.token, fShop.Table(kOrders), &table, &field), c.ok);
    EXPECT_EQ(table, c.table);
    EXPECT_EQ(field, c.field);
  }
}

}  // namespace q7::test
