#include <gtest/gtest.h>

#include "ArgumentsTestSupport.h"
#include "data/TableProxies.h"
#include "data/language/VSortLines.h"
#include "data/tests/TestStructure.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/engine/arguments/FormObjectArguments.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7::test {
namespace {

// People (1): Name, Count, Lines (a subtable with Qty); Orders (2): Total.
class TableArguments : public ArgumentTest {
 protected:
  TableArguments() : fStructure(Structure()) {
    fPeople = fStructure.Table(1);
    fOrders = fStructure.Table(2);
    fLines = fPeople->GetSubTable(3);
    fFrame.fTable = 1;
  }
  ~TableArguments() override { ClearApplicationTables(); }
  static vkit::DBQ7StructureDef Structure() {
    vkit::DBQ7StructureDef def;
    def.fTables = {TestTableDef("People", {{"Name"}, {"Count"}, {"Lines", vkit::DBQ7_SubTable}}),
                   TestTableDef("Orders", {{"Total"}}), TestTableDef("People_Lines", {{"Qty"}})};
    AddSubTable(def, 1, 3, 3);
    return def;
  }
  TestStructure fStructure;
  VDBQ7TableProxy *fPeople, *fOrders, *fLines;
};

TEST_F(TableArguments, FieldReferencesResolveThroughSubtables) {
  Call call(&fFrame);
  call.Operand(FieldToken(0, 1))
      .Operand(FieldToken(2, 0))
      .Operand(FieldToken(1, 3, {1}))
      .Operand(FieldToken(1, 1, {1}))
      .Operand(FieldToken(9, 0))
      .Value(Long(1))
      .Operand(FieldToken(1, 3));
  struct Case {
    sLONG n;
    bool ok;
    VDBQ7TableProxy* table;
    sWORD field;
  };
  const Case cases[] = {
      {1, true, fPeople, 1}, {2, true, fOrders, 0}, {3, true, fLines, 1},
      {4, false, nullptr, 0},      {5, false, nullptr, 0},      {6, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    VDBQ7TableProxy* table = fPeople;
    sWORD field = 99;
    EXPECT_EQ(GetFieldOrTableParam(call.Get(), c.n, &table, &field, true), c.ok) << c.n;
    EXPECT_EQ(table, c.table) << c.n;
    EXPECT_EQ(field, c.field) << c.n;
    EXPECT_EQ(TakeError(), c.ok ? 0 : 5) << c.n;
  }
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  EXPECT_FALSE(GetFieldParam(call.Get(), 2, &table, &field, true));
  EXPECT_EQ(TakeError(), 2);
  sWORD number = 0;
  EXPECT_TRUE(GetTableParam(call.Get(), 2, &number, true));
  EXPECT_EQ(number, 2);
  EXPECT_FALSE(GetTableParam(call.Get(), 1, &number, true));
  EXPECT_EQ(number, 1);  // the number of a token naming a field
  EXPECT_EQ(TakeError(), 17);
  EXPECT_FALSE(GetTableParam(call.Get(), 6, &number, false));
  EXPECT_EQ(number, 0);
  // Subtables.
  EXPECT_TRUE(GetTableOrSubTableParam(call.Get(), 7, &table, true));
  EXPECT_EQ(table, fLines);
  EXPECT_FALSE(GetTableOrSubTableParam(call.Get(), 1, &table, true));
  EXPECT_EQ(TakeError(), 6);
  EXPECT_EQ(GetSubTableParam(call.Get(), 7), fLines);
  EXPECT_EQ(GetSubTableParam(call.Get(), 2), nullptr);
  EXPECT_EQ(TakeError(), 6);
}

TEST_F(TableArguments, OptionalTablesFallBackOnTheDefaultTable) {
  Call call(&fFrame);
  call.Operand(FieldToken(0, 0)).Operand(FieldToken(7, 0)).Value(Text("form")).Operand(FieldToken(2, 0));
  fContext.SetDefaultTable(2);
  sWORD table = -1;
  EXPECT_EQ(ParseFirstTableParam(call.Get(), &table, true), 2);  // consumed, table 0: the default
  EXPECT_EQ(table, 2);
  EXPECT_EQ(ParseTableParam(call.Get(), 2, &table, true), 3);  // beyond the last table
  EXPECT_EQ(table, 0);
  EXPECT_EQ(TakeError(), 5);
  EXPECT_EQ(ParseTableParam(call.Get(), 3, &table, true), 3);  // not a table: not consumed
  EXPECT_EQ(table, 2);
  EXPECT_EQ(ParseTableParam(call.Get(), 4, &table, false), 5);
  EXPECT_EQ(table, 2);
  fContext.SetDefaultTable(0);
  EXPECT_EQ(ParseTableParam(call.Get(), 3, &table, false), 3);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(TableArguments, SortCriteriaTakeTheirOrderSymbols) {
  {
    Call call(&fFrame);
    call.Operand(FieldToken(0, 1)).Operand(SymbolToken(kSymbolGreater)).Operand(FieldToken(0, 2))
        .Operand(SymbolToken(kSymbolLess)).Operand(SymbolToken(kSymbolStar));
    VSortLines lines;
    bool star = false;
    EXPECT_TRUE(ParseSortLines(call.Get(), 1, lines, &star));
    EXPECT_TRUE(star);
    ASSERT_EQ(lines.GetCount(), 2);
    bool ascending = false;
    EXPECT_TRUE(lines.GetNthAscending(1, &ascending) && ascending);
    sWORD field = 0;
    lines.GetNth(2, nullptr, &field, nullptr, &ascending, nullptr);
    EXPECT_EQ(field, 2);
    EXPECT_FALSE(ascending);
    // Without a star output the "*" is no criterion.
    VSortLines again;
    EXPECT_FALSE(ParseSortLines(call.Get(), 1, again, nullptr));
    EXPECT_EQ(TakeError(), 48);
  }
  {
    Call call(&fFrame, 50);
    call.Operand(FieldToken(2, 1)).Value(Text("Total")).Operand(SymbolToken(kSymbolLess)).Operand(FieldToken(0, 1));
    VSortLines lines;
    EXPECT_TRUE(ParseSortLines(call.Get(), 1, lines, nullptr));
    ASSERT_EQ(lines.GetCount(), 2);
    vkit::VString path;
    bool ascending = true;
    lines.GetNth(1, nullptr, nullptr, nullptr, &ascending, nullptr, &path);
    EXPECT_EQ(path, vkit::VString("Total"));
    EXPECT_FALSE(ascending);
    VDBQ7TableProxy* table = nullptr;
    lines.GetNth(2, &table, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(table, fPeople);
  }
  {
    Call call(&fFrame);
    for (int i = 0; i < 31; ++i) call.Operand(FieldToken(0, 1));
    VSortLines lines;
    EXPECT_FALSE(ParseSortLines(call.Get(), 1, lines, nullptr));
    EXPECT_EQ(lines.GetCount(), 30);
    EXPECT_EQ(TakeError(), 25);
  }
  {
    Call call(&fFrame);
    call.Value(Long(1));
    VSortLines lines;
    EXPECT_FALSE(ParseSortLines(call.Get(), 1, lines, nullptr));
    EXPECT_EQ(TakeError(), 48);
  }
}

TEST_F(TableArguments, SubFormulaStopsAtItsOwnSeparator) {
  // f ( a ; b ) ; c
  VQ7FormulaBuilder b;
  vardef f, a, bb, c;
  for (auto [v, name] : {std::pair{&f, "f"}, {&a, "a"}, {&bb, "b"}, {&c, "c"}}) {
    v->fScope = kScopeProcess;
    VStringToTokenName(vkit::VString(name), v->fName);
  }
  b.PutVariable(f);
  b.PutKeyword(pareng);
  b.PutVariable(a);
  b.PutKeyword(virgule);
  b.PutVariable(bb);
  b.PutKeyword(parend);
  b.PutKeyword(virgule);
  b.PutVariable(c);
  FormulaHandle tokens = b.Create();
  short position = 0;
  sLONG count = 0;
  FormulaHandle sub = ParseSubFormula(tokens, &position, &count);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(count, 6);
  // The rest of the line starts after the separator: c, then a closing parenthesis stays.
  sLONG rest = 0;
  FormulaHandle tail = ParseSubFormula(tokens, &position, &rest);
  EXPECT_EQ(rest, 1);
  DisposeFormula(tail);
  DisposeFormula(sub);
  // A closing parenthesis at depth 0 is left unread.
  VQ7FormulaBuilder b2;
  b2.PutVariable(a);
  b2.PutKeyword(parend);
  FormulaHandle line = b2.Create();
  position = 0;
  sub = ParseSubFormula(line, &position, &count);
  EXPECT_EQ(count, 1);
  champoper next;
  getchamp(line, &next, &position);
  EXPECT_EQ(next.GetKind(), parend);
  DisposeFormula(sub);
  DisposeFormula(line);
  DisposeFormula(tokens);
  EXPECT_EQ(ParseSubFormula(nullptr, &position, &count), nullptr);
}

TEST_F(TableArguments, FormulaArgumentsAreReadFromTheirThreeEntries) {
  // a ; b  (the formula of the second argument starts at b)
  VQ7FormulaBuilder b;
  vardef a, bb;
  for (auto [v, name] : {std::pair{&a, "a"}, {&bb, "b"}}) {
    v->fScope = kScopeProcess;
    VStringToTokenName(vkit::VString(name), v->fName);
  }
  b.PutVariable(a);
  b.PutKeyword(virgule);
  const uint16_t second = uint16_t(b.GetByteCount());
  b.PutVariable(bb);
  FormulaHandle tokens = b.Create();
  Call call(&fFrame);
  call.Value(Long(1)).Formula(tokens, second);
  bool compiled = true;
  FormulaHandle f = ParseFormula(call.Get(), 2, &compiled);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(compiled);
  // b alone: the formula's token area is the second argument's token.
  VQ7FormulaBuilder alone;
  alone.PutVariable(bb);
  ASSERT_EQ(GetFormulaLength(f), sWORD(alone.GetByteCount()));
  EXPECT_EQ(std::memcmp(GetFormulaBytes(f) + kFormulaHeaderSize, GetFormulaBytes(tokens) + kFormulaHeaderSize + second,
                        alone.GetByteCount()),
            0);
  DisposeFormula(f);
  // Entries that are not a formula's three, or lie beyond the arguments, give none.
  for (sLONG n : {0, 1, 3, 4}) EXPECT_EQ(ParseFormula(call.Get(), n, &compiled), nullptr) << n;
  // A formula compiled code prepared is told apart and not read as tokens.
  Call prepared(&fFrame);
  prepared.Formula(tokens, 65535);
  EXPECT_EQ(ParseFormula(prepared.Get(), 1, &compiled), nullptr);
  EXPECT_TRUE(compiled);
  // A position beyond what a token area can hold is refused.
  Call wrong(&fFrame);
  wrong.Formula(tokens, 40000);
  EXPECT_EQ(ParseFormula(wrong.Get(), 1, &compiled), nullptr);
  EXPECT_FALSE(compiled);
  DisposeFormula(tokens);
}

TEST_F(TableArguments, ActionTargetsAndVariables) {
  Call call(&fFrame);
  call.Operand(SymbolToken(kSymbolStar)).Value(Text("button@")).Operand(VariableToken(kScopeProcess, "v")).Value(Long(2))
      .Value(Long(2)).Value(Long(1));
  champoper_runtime* operand = nullptr;
  vkit::VString name;
  EXPECT_EQ(GetActionTarget(call.Get(), 0, &operand, name), 2);
  EXPECT_EQ(operand, nullptr);
  EXPECT_EQ(name, vkit::VString("button@"));
  EXPECT_EQ(GetActionTarget(call.Get(), 2, &operand, name), 3);
  ASSERT_NE(operand, nullptr);
  EXPECT_EQ(operand->GetKind(), kTokenRuntimeVariable);
  vardef v;
  EXPECT_TRUE(GetVariableParam(call.Get(), 3, v, true));
  EXPECT_EQ(v.fName[0], 1);
  EXPECT_FALSE(GetVariableParam(call.Get(), 4, v, true));
  EXPECT_EQ(TakeError(), 30);
  // A table and a field by number.
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  EXPECT_EQ(ParseFieldByRefParam(call.Get(), 5, &table, &field), 7);
  EXPECT_EQ(table, fOrders);
  EXPECT_EQ(field, 1);
  EXPECT_EQ(ParseTableByRefParam(call.Get(), 4, &table), 5);
  EXPECT_EQ(table, fOrders);
}

TEST_F(TableArguments, FormObjectReferencesByNameOrByWhatTheyShow) {
  const vkit::VCollator& collator = *fContext.GetCollator();
  sLONG next = 0;
  {
    Call call(&fFrame);
    EXPECT_EQ(ParseFirstFormObjectRefParam(call.Get(), &next), nullptr);
  }
  Call byName(&fFrame);
  byName.Operand(SymbolToken(kSymbolStar)).Value(Text("btn@"));
  vkit::VRefPtr<VFormObjectRef> ref = vkit::AdoptRef(ParseFirstFormObjectRefParam(byName.Get(), &next));
  EXPECT_EQ(next, 3);
  EXPECT_TRUE(ref->MatchName(collator, "Btn1"));
  EXPECT_FALSE(ref->MatchName(collator, "field1"));
  Call byVariable(&fFrame);
  byVariable.Operand(VariableToken(kScopeProcess, "total"));
  ref = vkit::AdoptRef(ParseFirstFormObjectRefParam(byVariable.Get(), &next));
  EXPECT_EQ(next, 2);
  uint8_t name[32];
  VStringToTokenName("Total", name);
  EXPECT_TRUE(ref->MatchVariable(collator, kScopeProcess, name));
  EXPECT_FALSE(ref->MatchVariable(collator, kScopeLocal, name));
  Call byField(&fFrame);
  byField.Operand(FieldToken(0, 2));
  ref = vkit::AdoptRef(ParseFirstFormObjectRefParam(byField.Get(), &next));
  EXPECT_TRUE(ref->MatchField(1, 2));
  // The frame runs for no form: nothing to find.
  sLONG index = 0;
  void* object = &index;
  EXPECT_EQ(RetainFindFirstFormObjectRef(byField.Get(), &object, &index), nullptr);
  EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace q7::test
