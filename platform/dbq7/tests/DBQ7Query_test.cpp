#include <algorithm>
#include <limits>
#include <random>

#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

namespace {

// A formula "qty is even", evaluated by the engine's callback.
class EvenQty : public DBQ7LanguageExpression {
 public:
  void Retain() override { ++fRefs; }
  void Release() override { --fRefs; }
  VError Execute(CDBQ7BaseContext*, CDBQ7Record* rec, VValueSinglePtr& out) override {
    out = std::make_unique<VLong>(rec->GetLong(3) % 7);
    ++fCalls;
    return VE_OK;
  }
  VError ExecuteForQuery(CDBQ7BaseContext*, CDBQ7Record* rec, bool& out) override {
    out = rec->GetLong(3) % 2 == 0;
    ++fCalls;
    return VE_OK;
  }
  void GetDescription(VString& s) override { s = "qty % 2 = 0"; }
  VError PutInto(VStream*) override { return VE_OK; }
  void ResetSelectionsAndRecords(CDBQ7BaseContext*) override {}
  int fRefs = 1, fCalls = 0;
};

class QueryTest : public DBQ7Test {
 protected:
  void SetUp() override {
    DBQ7Test::SetUp();
    const char* labels[] = {"apple", "Apple pie", "banana", "Éclair", "eclair", "cherry tart", "date", "fig"};
    ASSERT_EQ(VE_OK, fBC->StartTransaction());
    for (sLONG i = 0; i < 200; ++i) AddLine(i % 5, labels[i % 8], i % 17);
    for (sLONG k = 0; k < 5; ++k) {
      VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
      r->SetLong(kLong, k);
      r->SetString(kName, VString(k % 2 ? "odd" : "even"));
      ASSERT_EQ(VE_OK, r->Save());
    }
    ASSERT_EQ(VE_OK, fBC->CommitTransaction());
  }
  std::vector<sLONG8> Run(CDBQ7Query* q, CDBQ7Selection* restriction = nullptr) {
    VRefPtr<CDBQ7QueryOptions> o = AdoptRef(fLines->NewQueryOptions());
    o->SetFilter(restriction);
    VError err = VE_OK;
    VRefPtr<CDBQ7QueryResult> r = AdoptRef(fLines->ExecuteQuery(q, fBC.Get(), o.Get(), &err));
    EXPECT_EQ(VE_OK, err) << std::hex << err;
    std::vector<sLONG8> out;
    if (r && r->GetSelection()) for (sLONG id : r->GetSelection()->GetRecords()) out.push_back(id);
    return out;
  }
  std::vector<sLONG8> Sql(const std::string& where, const std::vector<std::string>& params = {}) {
    return PlainSqlIntegers(Path("app.Q7D"), "SELECT ID FROM T2 WHERE " + where + " ORDER BY ID", params);
  }
  CDBQ7Field* F(sLONG n) { return fLines->GetNthField(n); }
};

}  // namespace

TEST_F(QueryTest, QueriesFindWhatPlainSqlFinds) {
  struct Case {
    const char* name;
    std::function<void(CDBQ7Query*)> build;
    std::string sql;
    std::vector<std::string> params;
  };
  std::vector<Case> cases = {
      {"equal", [&](CDBQ7Query* q) { q->AddCriteria(F(3), DBQ7_Equal, 4); }, "F3=4"},
      {"not equal", [&](CDBQ7Query* q) { q->AddCriteria(F(3), DBQ7_NotEqual, 4); }, "F3<>4"},
      {"ranges", [&](CDBQ7Query* q) {
         q->AddCriteria(F(3), DBQ7_GreaterOrEqual, 3);
         q->AddLogicalOperator(DBQ7_And);
         q->AddCriteria(F(3), DBQ7_Lower, 9);
       }, "F3>=3 AND F3<9"},
      {"text ignores case and accents", [&](CDBQ7Query* q) { q->AddCriteria(F(2), DBQ7_EqualLike, VString("ECLAIR")); },
       "F2 IN ('Éclair','eclair')"},
      {"wildcard", [&](CDBQ7Query* q) { q->AddCriteria(F(2), DBQ7_EqualLike, VString("app@")); },
       "F2 IN ('apple','Apple pie')"},
      {"wildcard inside", [&](CDBQ7Query* q) { q->AddCriteria(F(2), DBQ7_EqualLike, VString("@r@ t@")); },
       "F2 = 'cherry tart'"},
      {"keyword", [&](CDBQ7Query* q) { q->AddCriteria(F(2), DBQ7_ContainsKeyword, VString("PIE")); }, "F2='Apple pie'"},
      {"or and except with parentheses", [&](CDBQ7Query* q) {
         q->OpenParenthesis();
         q->AddCriteria(F(3), DBQ7_Equal, 1);
         q->AddLogicalOperator(DBQ7_Or);
         q->AddCriteria(F(3), DBQ7_Equal, 2);
         q->CloseParenthesis();
         q->AddLogicalOperator(DBQ7_Except);
         q->AddCriteria(F(1), DBQ7_Equal, 0);
       }, "(F3=1 OR F3=2) AND NOT F1=0"},
      {"left to right", [&](CDBQ7Query* q) {
         q->AddCriteria(F(3), DBQ7_Equal, 1);
         q->AddLogicalOperator(DBQ7_And);
         q->AddCriteria(F(1), DBQ7_Equal, 1);
         q->AddLogicalOperator(DBQ7_Or);
         q->AddCriteria(F(3), DBQ7_Equal, 5);
       }, "(F3=1 AND F1=1) OR F3=5"},
      {"join over the relation", [&](CDBQ7Query* q) {
         q->AddCriteria(fKinds->GetNthField(kName), DBQ7_Equal, VString("odd"));
       }, "F1 IN (SELECT F4 FROM T1 WHERE F10='odd')"},
      {"join of two fields", [&](CDBQ7Query* q) { q->AddJoin(F(1), DBQ7_Greater, F(3)); }, "F1>F3"},
      {"is null", [&](CDBQ7Query* q) { q->AddCriteria(F(2), DBQ7_IsNull, 0); }, "F2 IS NULL"},
      {"empty query", [&](CDBQ7Query*) {}, "1"},
  };
  for (auto& c : cases) {
    VRefPtr<CDBQ7Query> q = AdoptRef(fLines->NewQuery());
    c.build(q.Get());
    auto expected = Sql(c.sql, c.params);
    EXPECT_EQ(expected, Run(q.Get())) << c.name;
  }
}

TEST_F(QueryTest, FormulaCriteriaLimitsRestrictionsAndResults) {
  EvenQty even;
  VRefPtr<CDBQ7Query> q = AdoptRef(fLines->NewQuery());
  q->AddCriteria(F(1), DBQ7_Equal, 3);
  q->AddLogicalOperator(DBQ7_And);
  q->AddExpression(&even);
  EXPECT_EQ(Sql("F1=3 AND F3%2=0"), Run(q.Get()));
  EXPECT_GT(even.fCalls, 0);
  EXPECT_LE(even.fCalls, 40);   // only the records the field criterion leaves
  // In a selection: the records found keep the selection's order.
  VRefPtr<CDBQ7Selection> all = AdoptRef(fLines->AllRecords(fBC.Get()));
  std::reverse(all->RecordsForModify().begin(), all->RecordsForModify().end());
  VRefPtr<CDBQ7Query> q2 = AdoptRef(fLines->NewQuery());
  q2->AddCriteria(F(3), DBQ7_Equal, 4);
  auto expected = Sql("F3=4");
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(expected, Run(q2.Get(), all.Get()));
  // Limit, set, count and first record.
  VRefPtr<CDBQ7QueryOptions> o = AdoptRef(fLines->NewQueryOptions());
  o->SetLimit(3);
  o->SetWantedResult(DBQ7_WantCountAndSet);
  o->SetWantsFirstRecord(true);
  VRefPtr<CDBQ7QueryResult> r = AdoptRef(fLines->ExecuteQuery(q2.Get(), fBC.Get(), o.Get()));
  ASSERT_TRUE(r);
  EXPECT_EQ(3, r->GetCount());
  EXPECT_FALSE(r->GetSelection());
  ASSERT_TRUE(r->GetSet());
  EXPECT_EQ(3, r->GetSet()->CountRecordsInSet());
  ASSERT_TRUE(r->GetFirstRecord());
  EXPECT_EQ(4, r->GetFirstRecord()->GetLong(3));
  // Bad queries are refused before anything runs.
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Query> bad = AdoptRef(fLines->NewQuery());
  bad->OpenParenthesis();
  bad->AddCriteria(F(3), DBQ7_Equal, 1);
  VError err = VE_OK;
  EXPECT_FALSE(fLines->ExecuteQuery(bad.Get(), fBC.Get(), nullptr, &err));
  EXPECT_EQ(VE_DBQ7_INVALID_QUERY, err);
  VRefPtr<CDBQ7Query> wrongKind = AdoptRef(fLines->NewQuery());
  wrongKind->AddCriteria(F(3), DBQ7_Equal, VString("four"));
  EXPECT_FALSE(fLines->ExecuteQuery(wrongKind.Get(), fBC.Get(), nullptr, &err));
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, err);
  EXPECT_EQ(VE_DBQ7_INVALID_QUERY, q->AddCriteria(F(3), 99, 1));
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, q->AddCriteria(nullptr, DBQ7_Equal, 1));
}

TEST_F(QueryTest, SortsOnFieldsAndFormulas) {
  VRefPtr<CDBQ7Selection> sel = AdoptRef(fLines->AllRecords(fBC.Get()));
  VRefPtr<CDBQ7SortingCriteria> c = AdoptRef(fLines->NewSortingCriteria());
  ASSERT_TRUE(c->AddCriterion(F(3), false));
  ASSERT_TRUE(c->AddCriterion(F(2), true));
  ASSERT_EQ(VE_OK, sel->SortSelection(c.Get(), fBC.Get()));
  // SQLite's own sort with the engine's collation, record number breaking ties (our sort is stable).
  auto expected = PlainSqlIntegers(Path("app.Q7D"), "SELECT ID FROM T2 ORDER BY F3 DESC, F2 COLLATE Q7 ASC, ID");
  std::vector<sLONG8> got(sel->GetRecords().begin(), sel->GetRecords().end());
  EXPECT_EQ(expected, got);
  // A formula criterion (qty % 7) through the callback, on a part of the table.
  EvenQty formula;
  VRefPtr<CDBQ7Selection> part = AdoptRef(sel->Clone());
  part->KeepFirst(50);
  VRefPtr<CDBQ7SortingCriteria> fc = AdoptRef(fLines->NewSortingCriteria());
  fc->AddExpressionCriterion(&formula, true);
  ASSERT_EQ(VE_OK, part->SortSelection(fc.Get(), fBC.Get()));
  sLONG prev = -1;
  for (sLONG pos = 1; pos <= part->CountRecordsInSelection(); ++pos) {
    VRefPtr<CDBQ7Record> r = AdoptRef(part->LoadRecord(pos, DBQ7_ReadOnly, fBC.Get()));
    EXPECT_LE(prev, r->GetLong(3) % 7);
    prev = r->GetLong(3) % 7;
  }
  EXPECT_EQ(50, formula.fCalls);
  // Distinct values and column statistics.
  std::vector<VValueSinglePtr> values;
  std::vector<sLONG> counts;
  ASSERT_EQ(VE_OK, sel->GetDistinctValues(F(2), fBC.Get(), values, &counts));
  EXPECT_EQ(7u, values.size());   // "Éclair" and "eclair" are one value
  VValueSinglePtr sum;
  ASSERT_EQ(VE_OK, fLines->ComputeColumn(F(3), DBQ7_Sum, sel.Get(), fBC.Get(), sum));
  EXPECT_EQ(PlainSqlIntegers(Path("app.Q7D"), "SELECT sum(F3) FROM T2")[0], sum->GetLong8());
  VValueSinglePtr mx;
  ASSERT_EQ(VE_OK, fLines->ComputeColumn(F(3), DBQ7_Max, sel.Get(), fBC.Get(), mx));
  EXPECT_EQ(16, mx->GetLong8());
}

TEST_F(QueryTest, SelectionsAndSets) {
  VRefPtr<CDBQ7Set> a = AdoptRef(fLines->NewSet());
  VRefPtr<CDBQ7Set> b = AdoptRef(fLines->NewSet());
  for (sLONG i : {1, 5, 64, 65, 200}) a->Set(i);
  for (sLONG i : {5, 65, 300}) b->Set(i);
  EXPECT_EQ(5, a->CountRecordsInSet());
  EXPECT_EQ(64, a->FindNextOne(6));
  EXPECT_EQ(-1, a->FindNextOne(201));
  VRefPtr<CDBQ7Set> u = AdoptRef(a->Clone());
  u->Or(*b);
  EXPECT_EQ(6, u->CountRecordsInSet());
  VRefPtr<CDBQ7Set> i = AdoptRef(a->Clone());
  i->And(*b);
  i->Compact();
  EXPECT_EQ(2, i->CountRecordsInSet());
  VRefPtr<CDBQ7Set> m = AdoptRef(a->Clone());
  m->Minus(*b);
  VRefPtr<CDBQ7Selection> ms = AdoptRef(m->ToSelection());
  EXPECT_EQ((std::vector<sLONG>{1, 64, 200}), ms->GetRecords());
  VRefPtr<CDBQ7Set> other = AdoptRef(fKinds->NewSet());
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_WRONG_TABLE, a->And(*other));
  // Stream forms, and streams that lie about their size.
  VPtrStream out;
  out.OpenWriting();
  ASSERT_EQ(VE_OK, a->WriteToStream(&out));
  ASSERT_EQ(VE_OK, ms->WriteToStream(&out));
  out.CloseWriting();
  std::vector<uint8_t> buf = out.StealData();
  VPtrStream in(buf.data(), buf.size());
  in.OpenReading();
  VError err = VE_OK;
  VRefPtr<CDBQ7Set> a2 = AdoptRef(CDBQ7Set::ReadFromStream(&in, &err));
  ASSERT_TRUE(a2);
  EXPECT_EQ(5, a2->CountRecordsInSet());
  VRefPtr<CDBQ7Selection> s2 = AdoptRef(CDBQ7Selection::ReadFromStream(&in, &err));
  ASSERT_TRUE(s2);
  EXPECT_EQ(ms->GetRecords(), s2->GetRecords());
  for (VSize cut : {VSize(3), VSize(12), VSize(20)}) {
    VPtrStream t(buf.data(), cut);
    t.OpenReading();
    EXPECT_FALSE(CDBQ7Set::ReadFromStream(&t, &err)) << cut;
    EXPECT_NE(VE_OK, err);
  }
  // Selection operations.
  VRefPtr<CDBQ7Selection> sel = AdoptRef(fLines->AllRecords(fBC.Get()));
  EXPECT_EQ(200, sel->CountRecordsInSelection());
  EXPECT_EQ(-1, sel->GetRecordID(0));
  EXPECT_EQ(-1, sel->GetRecordID(201));
  sLONG id5 = sel->GetRecordID(5);
  EXPECT_EQ(4, sel->GetRecordPos(id5));
  EXPECT_TRUE(sel->RemoveNthRecord(5));
  EXPECT_EQ(-1, sel->GetRecordPos(id5));
  VRefPtr<CDBQ7Set> asSet = AdoptRef(sel->ToSet());
  EXPECT_EQ(199, asSet->CountRecordsInSet());
  EXPECT_FALSE(asSet->IsOn(id5));
}

}  // namespace vkit::test

namespace vkit::test {

// Column statistics over selections of every shape (empty, one record, all, another order
// with gaps, deleted and unknown numbers, a record twice) agree with the records read one by
// one: nulls count for nothing, an empty sum is the integer 0, an overflowing sum is real.
TEST_F(QueryTest, ColumnStatisticsAgreeWithTheRecordsOneByOne) {
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  std::vector<sLONG> ids;
  for (sLONG i = 0; i < 12; ++i) {
    VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
    if (i % 4 != 1) r->SetLong(kLong, i * 3 - 7);
    if (i % 3 != 0) r->SetReal(kReal, i * 1.25 - 4);
    r->SetLong8(kLong8, i < 2 ? std::numeric_limits<sLONG8>::max() - 1 : i);
    ASSERT_EQ(VE_OK, r->Save());
    ids.push_back(r->GetID());
  }
  ASSERT_EQ(VE_OK, fBC->CommitTransaction());
  const sLONG gone = ids[5];
  ASSERT_EQ(VE_OK, fKinds->DeleteRecord(gone, fBC.Get()));
  VRefPtr<CDBQ7Selection> all = AdoptRef(fKinds->AllRecords(fBC.Get()));
  std::vector<sLONG> span;   // every number from the first record to the last, the deleted one too
  for (sLONG id = all->GetRecords().front(); id <= all->GetRecords().back(); ++id) span.push_back(id);
  const std::vector<std::vector<sLONG>> selections = {
      span,
      {},
      {ids[3]},
      all->GetRecords(),
      {ids[11], ids[9], ids[8], ids[4], ids[3], ids[2]},
      {ids[2], gone, ids[3], 100000, -1, ids[4]},
      {ids[6], ids[7], ids[6]},
      {ids[2], ids[3]},          // long8 without the overflowing values
  };
  // The oracle: each entry of the selection loaded and added up.
  auto expected = [&](const std::vector<sLONG>& recs, sLONG field, sLONG action) -> VValueSinglePtr {
    sLONG8 n = 0, isum = 0;
    bool allInt = true;
    Real sum = 0, sumSq = 0, best = 0;
    for (sLONG id : recs) {
      VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->LoadRecord(id, DBQ7_ReadOnly, fBC.Get()));
      const VValueSingle* v = r ? r->GetFieldValue(field) : nullptr;
      if (!v || v->IsNull()) continue;
      const Real d = v->GetReal();
      if (n == 0 || (action == DBQ7_Max ? d > best : d < best)) best = d;
      ++n;
      if (field == kReal || __builtin_add_overflow(isum, v->GetLong8(), &isum)) allInt = false;
      sum += d;
      sumSq += d * d;
    }
    switch (action) {
      case DBQ7_Count: return std::make_unique<VLong8>(n);
      case DBQ7_Sum: return allInt ? VValueSinglePtr(new VLong8(isum)) : VValueSinglePtr(new VReal(sum));
      case DBQ7_Average: return n ? VValueSinglePtr(new VReal(sum / Real(n))) : VValueSinglePtr(new VEmpty());
      case DBQ7_SumSquares: return std::make_unique<VReal>(sumSq);
      default: return n ? VValueSinglePtr(new VReal(best)) : VValueSinglePtr(new VEmpty());
    }
  };
  for (size_t s = 0; s < selections.size(); ++s) {
    VRefPtr<CDBQ7Selection> sel = AdoptRef(new CDBQ7Selection(fKinds->GetNum()));
    sel->RecordsForModify() = selections[s];
    for (sLONG field : {kLong, kReal, kLong8}) {
      for (sLONG action : {DBQ7_Count, DBQ7_Sum, DBQ7_Average, DBQ7_Max, DBQ7_Min, DBQ7_SumSquares}) {
        SCOPED_TRACE("selection " + std::to_string(s) + " field " + std::to_string(field) + " action " + std::to_string(action));
        VValueSinglePtr got;
        ASSERT_EQ(VE_OK, fKinds->ComputeColumn(fKinds->GetNthField(field), action, sel.Get(), fBC.Get(), got));
        const VValueSinglePtr want = expected(selections[s], field, action);
        ASSERT_TRUE(got);
        EXPECT_EQ(want->IsNull() || want->GetValueKind() == VK_EMPTY, got->IsNull() || got->GetValueKind() == VK_EMPTY);
        if (want->GetValueKind() == VK_EMPTY) continue;
        if (action == DBQ7_Count || action == DBQ7_Sum) {
          EXPECT_EQ(want->GetValueKind() == VK_LONG8, got->GetValueKind() == VK_LONG8);
        }
        if (want->GetValueKind() == VK_LONG8) EXPECT_EQ(want->GetLong8(), got->GetLong8());
        else EXPECT_NEAR(want->GetReal(), got->GetReal(), 1e-9 * std::max(1.0, std::abs(want->GetReal())));
      }
    }
  }
}

}  // namespace vkit::test

namespace vkit::test {

// A query loading its first record leaves no transaction of its own behind, and inside a
// transaction it sees the transaction's records and leaves it open.
TEST_F(QueryTest, AQueryAndItsFirstRecordLeaveTransactionsAsTheyWere) {
  auto query = [&](sLONG qty) {
    VRefPtr<CDBQ7Query> q = AdoptRef(fLines->NewQuery());
    q->AddCriteria(F(3), DBQ7_Equal, qty);
    VRefPtr<CDBQ7QueryOptions> o = AdoptRef(fLines->NewQueryOptions());
    o->SetWantsFirstRecord(true);
    VError err = VE_OK;
    VRefPtr<CDBQ7QueryResult> r = AdoptRef(fLines->ExecuteQuery(q.Get(), fBC.Get(), o.Get(), &err));
    EXPECT_EQ(VE_OK, err);
    return r && r->GetFirstRecord() ? r->GetFirstRecord()->GetID() : -1;
  };
  sqlite3* db = fBC->_GetConnection()->Get();
  EXPECT_EQ(Sql("F3=4").front(), query(4));
  EXPECT_NE(0, sqlite3_get_autocommit(db));
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  const sLONG added = AddLine(1, "new", 1000);
  EXPECT_EQ(added, query(1000));
  EXPECT_EQ(0, sqlite3_get_autocommit(db));
  ASSERT_EQ(VE_OK, fBC->RollBackTransaction());
  EXPECT_EQ(-1, query(1000));
  EXPECT_NE(0, sqlite3_get_autocommit(db));
}

}  // namespace vkit::test
