// Relations, column formulas, collections, truncation with progress, pushed records and
// the program's makers.
#include <map>

#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7ColumnFormula.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7CachedRelatedRecord.h"
#include "platform/dbq7/DBQ7CollectionManager.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"
#include "platform/system/VProgressIndicator.h"

namespace vkit::test {

namespace {

// The formula "qty * 2", or a text when asked, to check the refusal of sums of texts.
class TwiceQty : public DBQ7LanguageExpression {
 public:
  void Retain() override { ++fRefs; }
  void Release() override { --fRefs; }
  VError Execute(CDBQ7BaseContext*, CDBQ7Record* rec, VValueSinglePtr& out) override {
    if (fText) out = std::make_unique<VString>("x");
    else out = std::make_unique<VLong>(rec->GetLong(3) * 2);
    return VE_OK;
  }
  VError ExecuteForQuery(CDBQ7BaseContext*, CDBQ7Record*, bool& out) override { out = true; return VE_OK; }
  void GetDescription(VString& s) override { s = "qty * 2"; }
  VError PutInto(VStream*) override { return VE_OK; }
  void ResetSelectionsAndRecords(CDBQ7BaseContext*) override { ++fResets; }
  int fRefs = 1, fResets = 0;
  bool fText = false;
};

// A collection of rows × columns held as texts, its columns bound to fields (null: numbers).
class TextCollection : public DBQ7CollectionManager {
 public:
  explicit TextCollection(std::vector<CDBQ7Field*> columns) : fColumns(std::move(columns)) {}
  void Retain() override {}
  void Release() override {}
  VError SetCollectionSize(sLONG size, bool) override { fRows.assign(size_t(size), std::vector<std::string>(fColumns.size(), "<null>")); return VE_OK; }
  sLONG GetCollectionSize() override { return sLONG(fRows.size()); }
  sLONG GetNumberOfColumns() override { return sLONG(fColumns.size()); }
  bool AcceptRawData() override { return false; }
  CDBQ7Field* GetColumnRef(sLONG c) override { return fColumns[size_t(c - 1)]; }
  VError SetNthElement(sLONG row, sLONG col, const VValueSingle& v) override {
    if (row < 1 || size_t(row) > fRows.size()) return VE_DBQ7_INVALID_ARGUMENT;
    VString s;
    v.GetString(s);
    fRows[size_t(row - 1)][size_t(col - 1)] = v.IsNull() ? "<null>" : s.ToUTF8();
    return VE_OK;
  }
  VError GetNthElement(sLONG, sLONG, VValueSinglePtr&) override { return VE_OK; }
  VError AddOneElement(sLONG, const VValueSingle&) override { return VE_OK; }
  OsType GetSignature() override { return FourCC("test"); }
  VError PutInto(VStream*) override { return VE_OK; }
  std::vector<CDBQ7Field*> fColumns;
  std::vector<std::vector<std::string>> fRows;
};

// The same with typed cells given back to the engine: numbers as longs, "<null>" as null,
// other texts as texts.
class ValueCollection : public TextCollection {
 public:
  using TextCollection::TextCollection;
  VError GetNthElement(sLONG row, sLONG col, VValueSinglePtr& out) override {
    const std::string& cell = fRows[size_t(row - 1)][size_t(col - 1)];
    if (cell == "<null>") { out = std::make_unique<VString>(); out->SetNull(true); }
    else if (!cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos) out = std::make_unique<VLong>(std::stoi(cell));
    else out = std::make_unique<VString>(cell.c_str());
    return VE_OK;
  }
};

}  // namespace

class DBQ7ServicesTest : public DBQ7Test {
 protected:
  // Kinds records with long = 10, 20, 30; lines pointing at them (and one at nothing).
  void SetUp() override {
    DBQ7Test::SetUp();
    for (sLONG v : {10, 20, 30}) {
      VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
      ASSERT_EQ(VE_OK, r->SetLong(kLong, v));
      ASSERT_EQ(VE_OK, r->Save());
      fKindIds[v] = r->GetID();
    }
    fA = AddLine(10, "a", 1);
    fB = AddLine(10, "b", 2);
    fC = AddLine(30, "c", 3);
    fD = AddLine(99, "d", 4);
  }
  CDBQ7Selection* Select(CDBQ7Table* t, std::vector<sLONG> ids) {
    CDBQ7Selection* s = t->NewSelection();
    for (sLONG id : ids) s->AppendRecordID(id);
    return s;
  }
  std::map<sLONG, sLONG> fKindIds;
  sLONG fA = 0, fB = 0, fC = 0, fD = 0;
};

TEST_F(DBQ7ServicesTest, RelateOneAndMany) {
  VRefPtr<CDBQ7Relation> rel = AdoptRef(fBase->RetainRelation(2, 1));
  ASSERT_TRUE(rel);
  VRefPtr<CDBQ7Record> line = AdoptRef(fLines->LoadRecord(fC, DBQ7_ReadOnly, fBC.Get()));
  VRefPtr<CDBQ7Record> one = AdoptRef(rel->LoadOneRecord(line.Get(), DBQ7_ReadWrite, fBC.Get()));
  ASSERT_TRUE(one);
  EXPECT_EQ(fKindIds[30], one->GetID());
  EXPECT_FALSE(one->IsReadOnly());
  VRefPtr<CDBQ7Record> orphan = AdoptRef(fLines->LoadRecord(fD, DBQ7_ReadOnly, fBC.Get()));
  VError err = VE_DBQ7_BUSY;
  EXPECT_FALSE(rel->LoadOneRecord(orphan.Get(), DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_EQ(VE_OK, err);
  VRefPtr<CDBQ7Record> ten = AdoptRef(fKinds->LoadRecord(fKindIds[10], DBQ7_ReadOnly, fBC.Get()));
  VRefPtr<CDBQ7Selection> many = AdoptRef(rel->RetainManySelection(ten.Get(), fBC.Get()));
  ASSERT_TRUE(many);
  EXPECT_EQ((std::vector<sLONG>{fA, fB}), many->GetRecords());
  // The wrong side of the relation is refused.
  EXPECT_FALSE(rel->LoadOneRecord(ten.Get(), DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);

  // Selections: each compared with the same question in plain SQL.
  VRefPtr<CDBQ7Selection> lines = AdoptRef(Select(fLines.Get(), {fD, fC, fA, fB}));
  VRefPtr<CDBQ7Selection> ones = AdoptRef(fBase->RelateOneSelection(lines.Get(), 1, fBC.Get()));
  ASSERT_TRUE(ones);
  std::vector<sLONG8> expected = PlainSqlIntegers(
      Path("app.Q7D"), "SELECT rowid FROM \"T1\" WHERE \"F4\" IN (SELECT \"F1\" FROM \"T2\") ORDER BY rowid");
  EXPECT_EQ(expected, std::vector<sLONG8>(ones->GetRecords().begin(), ones->GetRecords().end()));
  VRefPtr<CDBQ7Selection> kinds = AdoptRef(Select(fKinds.Get(), {fKindIds[30], fKindIds[20]}));
  VRefPtr<CDBQ7Selection> linesOf = AdoptRef(fBase->RelateManySelection(kinds.Get(), 2, 1, fBC.Get()));
  ASSERT_TRUE(linesOf);
  EXPECT_EQ((std::vector<sLONG>{fC}), linesOf->GetRecords());
  EXPECT_FALSE(fBase->RelateManySelection(kinds.Get(), 2, 2, fBC.Get(), nullptr, &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);
  VRefPtr<CDBQ7Selection> none = AdoptRef(fLines->NewSelection());
  VRefPtr<CDBQ7Selection> empty = AdoptRef(fBase->RelateOneSelection(none.Get(), 1, fBC.Get()));
  ASSERT_TRUE(empty);
  EXPECT_EQ(0, empty->CountRecordsInSelection());
}

TEST_F(DBQ7ServicesTest, PerContextAutomaticRelations) {
  VRefPtr<CDBQ7Relation> rel = AdoptRef(fBase->RetainRelation(2, 1));
  ASSERT_TRUE(rel);
  rel->SetAutoLoadNto1(true);
  VRefPtr<CDBQ7Context> other = AdoptRef(fBase->NewContext());
  VRefPtr<CDBQ7BaseContext> bc2 = AdoptRef(other->RetainDataBaseContext(fBase.Get()));
  EXPECT_TRUE(fBC->IsRelationAutomatic(*rel, true));
  EXPECT_FALSE(fBC->IsRelationAutomatic(*rel, false));
  ASSERT_TRUE(fBC->SetRelationAutoLoad(rel->GetNum(), true, 2));
  EXPECT_FALSE(fBC->IsRelationAutomatic(*rel, true));
  EXPECT_TRUE(bc2->IsRelationAutomatic(*rel, true));   // the other context keeps the relation's own
  ASSERT_TRUE(fBC->SetRelationAutoLoad(rel->GetNum(), false, 1));
  EXPECT_TRUE(fBC->IsRelationAutomatic(*rel, false));
  fBC->SetAllRelationsToAutomatic(true, true);           // forcing all wins over the manual setting
  EXPECT_TRUE(fBC->IsRelationAutomatic(*rel, true));
  fBC->SetAllRelationsToAutomatic(true, false);
  ASSERT_TRUE(fBC->SetRelationAutoLoad(rel->GetNum(), true, 0));
  EXPECT_TRUE(fBC->IsRelationAutomatic(*rel, true));
  EXPECT_FALSE(fBC->SetRelationAutoLoad(rel->GetNum(), true, 3));
}

// Records of automatic relations loaded with a record, in the mode each table asks.
TEST_F(DBQ7ServicesTest, AutomaticRelatedRecords) {
  VRefPtr<CDBQ7Relation> rel = AdoptRef(fBase->RetainRelation(2, 1));
  ASSERT_TRUE(rel);
  VRefPtr<CDBQ7Record> line = AdoptRef(fLines->LoadRecord(fA, DBQ7_ReadOnly, fBC.Get()));
  ASSERT_TRUE(line);
  std::vector<CachedRelatedRecord> related;
  ASSERT_EQ(VE_OK, line->ActivateAutomaticLinks(related, {}));
  EXPECT_TRUE(related.empty());   // nothing automatic yet
  rel->SetAutoLoadNto1(true);
  struct Case { sLONG line; DBQ7TableReadOnlyStates states; size_t entries; sLONG kindId; bool readOnly; } cases[] = {
      {fA, {}, 1, fKindIds[10], false},      {fA, {0, 1}, 1, fKindIds[10], true},
      {fC, {1}, 1, fKindIds[30], false},     {fD, {}, 1, -1, false},   // no "one" record: an empty entry
      {fA, {255}, 0, -1, false}};                                     // the table is left out
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    related.clear();
    line = AdoptRef(fLines->LoadRecord(c.line, DBQ7_ReadOnly, fBC.Get()));
    ASSERT_EQ(VE_OK, line->ActivateManyToOneLinks(related, c.states));
    ASSERT_EQ(c.entries, related.size());
    if (!c.entries) continue;
    EXPECT_EQ(1, related[0].fTable);
    ASSERT_TRUE(related[0].fSelection);
    if (c.kindId < 0) {
      EXPECT_FALSE(related[0].fRecord);
      EXPECT_EQ(0, related[0].fSelection->CountRecordsInSelection());
      continue;
    }
    ASSERT_TRUE(related[0].fRecord);
    EXPECT_EQ(c.kindId, related[0].fRecord->GetID());
    EXPECT_EQ(c.readOnly, related[0].fRecord->IsReadOnly());
    EXPECT_EQ(std::vector<sLONG>{c.kindId}, related[0].fSelection->GetRecords());
  }
  // One-to-many: the lines of a kind, by the value as it is now or as it was saved.
  VRefPtr<CDBQ7Record> kind = AdoptRef(fKinds->LoadRecord(fKindIds[10], DBQ7_ReadWrite, fBC.Get()));
  related.clear();
  ASSERT_EQ(VE_OK, kind->ActivateOneToManyLinks(related, {}));
  EXPECT_TRUE(related.empty());
  ASSERT_EQ(VE_OK, kind->ActivateOneToManyLinks(related, {}, nullptr, false, true));   // every relation
  ASSERT_EQ(1u, related.size());
  ASSERT_TRUE(fBC->SetRelationAutoLoad(rel->GetNum(), false, 1));
  ASSERT_EQ(VE_OK, kind->SetLong(kLong, 30));
  for (bool old : {false, true}) {
    related.clear();
    ASSERT_EQ(VE_OK, kind->ActivateOneToManyLinks(related, {}, fKinds->GetNthField(kLong), old));
    ASSERT_EQ(1u, related.size());
    EXPECT_EQ(2, related[0].fTable);
    EXPECT_EQ(old ? (std::vector<sLONG>{fA, fB}) : std::vector<sLONG>{fC}, related[0].fSelection->GetRecords());
    ASSERT_TRUE(related[0].fRecord);
    EXPECT_EQ(old ? fA : fC, related[0].fRecord->GetID());
  }
  // Only the relations arriving at the field asked; a field of another table is refused.
  related.clear();
  ASSERT_EQ(VE_OK, kind->ActivateOneToManyLinks(related, {}, fKinds->GetNthField(kName)));
  EXPECT_TRUE(related.empty());
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, kind->ActivateOneToManyLinks(related, {}, fLines->GetNthField(1)));
}

// Column statistics of the values at an attribute path of an object field.
TEST_F(DBQ7ServicesTest, ColumnFormulaOnAttributePath) {
  const char* objects[] = {R"({"price": 4, "tags": [{"n": 1}, {"n": 5}]})", R"({"price": 2.5})", "not json",
                           R"({"price": "cheap"})", nullptr};
  VRefPtr<CDBQ7Selection> sel = AdoptRef(fKinds->NewSelection());
  for (const char* o : objects) {
    VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
    if (o) {
      ASSERT_EQ(VE_OK, r->SetString(kObject, VString(o)));
    }
    ASSERT_EQ(VE_OK, r->Save());
    sel->AppendRecordID(r->GetID());
  }
  CDBQ7Field* object = fKinds->GetNthField(kObject);
  VRefPtr<CDBQ7ColumnFormula> cf = AdoptRef(fKinds->NewColumnFormula());
  ASSERT_TRUE(cf->AddAction(object, DBQ7_Count, "price"));
  ASSERT_TRUE(cf->AddAction(object, DBQ7_Max, "tags[1].n"));
  ASSERT_TRUE(cf->AddAction(object, DBQ7_Min, "price"));
  for (const char* bad : {"a..b", "a\"b", "a[x]", "a[]", ".a", "a[1]b"}) EXPECT_FALSE(cf->AddAction(object, DBQ7_Sum, VString(bad))) << bad;
  EXPECT_FALSE(cf->AddAction(fKinds->GetNthField(kName), DBQ7_Sum, VString("price")));
  ASSERT_EQ(VE_OK, cf->Compute(sel.Get(), fBC.Get()));
  EXPECT_EQ(3, cf->GetResult(1)->GetLong8());   // the text that is not JSON and the null are left out
  EXPECT_EQ(5, cf->GetResult(2)->GetLong8());
  EXPECT_DOUBLE_EQ(2.5, cf->GetResult(3)->GetReal());
  // A sum over a path that holds a text fails with the kind error.
  VRefPtr<CDBQ7ColumnFormula> sum = AdoptRef(fKinds->NewColumnFormula());
  ASSERT_TRUE(sum->AddAction(object, DBQ7_Sum, "price"));
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, sum->Compute(sel.Get(), fBC.Get()));
  sel->KeepFirst(2);
  ASSERT_EQ(VE_OK, sum->Compute(sel.Get(), fBC.Get()));
  EXPECT_DOUBLE_EQ(6.5, sum->GetResult(1)->GetReal());
}

TEST_F(DBQ7ServicesTest, ColumnFormulaOverFieldsAndFormulas) {
  TwiceQty twice;
  VRefPtr<CDBQ7ColumnFormula> cf = AdoptRef(fLines->NewColumnFormula());
  ASSERT_TRUE(cf->AddAction(fLines->GetNthField(3), DBQ7_Sum));
  ASSERT_TRUE(cf->AddExpressionAction(&twice, DBQ7_Sum));
  ASSERT_TRUE(cf->AddExpressionAction(&twice, DBQ7_Max));
  ASSERT_TRUE(cf->AddExpressionAction(&twice, DBQ7_Average));
  EXPECT_FALSE(cf->AddAction(fKinds->GetNthField(kLong), DBQ7_Sum));
  EXPECT_FALSE(cf->AddExpressionAction(&twice, 9));
  VRefPtr<CDBQ7Selection> sel = AdoptRef(Select(fLines.Get(), {fA, fC, fD}));
  ASSERT_EQ(VE_OK, cf->Compute(sel.Get(), fBC.Get()));
  EXPECT_EQ(8, cf->GetResult(1)->GetLong8());
  EXPECT_EQ(16, cf->GetResult(2)->GetLong8());
  EXPECT_EQ(8, cf->GetResult(3)->GetLong8());
  EXPECT_DOUBLE_EQ(16.0 / 3, cf->GetResult(4)->GetReal());
  std::unique_ptr<VValueSingle> first(cf->GetFirstResultValue());
  EXPECT_EQ(8, first->GetLong8());
  EXPECT_GE(twice.fResets, 1);
  // All records when no selection is given; a deleted record is skipped.
  ASSERT_EQ(VE_OK, fLines->DeleteRecord(fB, fBC.Get()));
  ASSERT_EQ(VE_OK, cf->Compute(nullptr, fBC.Get()));
  EXPECT_EQ(16, cf->GetResult(2)->GetLong8());
  VRefPtr<CDBQ7Selection> withDeleted = AdoptRef(Select(fLines.Get(), {fA, fB}));
  ASSERT_EQ(VE_OK, cf->Compute(withDeleted.Get(), fBC.Get()));
  EXPECT_EQ(2, cf->GetResult(2)->GetLong8());
  // A formula of texts cannot be summed; the progress can stop the computation.
  twice.fText = true;
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, cf->Compute(sel.Get(), fBC.Get()));
  EXPECT_TRUE(cf->GetResult(2)->IsNull() || cf->GetResult(2)->GetValueKind() == VK_EMPTY);
  twice.fText = false;
  VRefPtr<VProgressIndicator> progress = AdoptRef(new VProgressIndicator());
  progress->SetObserver([&](const VProgressSessionInfo& info) { if (!info.fStopRequested) progress->UserStop(); });
  EXPECT_EQ(VE_DBQ7_ACTION_CANCELLED, cf->Compute(sel.Get(), fBC.Get(), progress.Get()));
  cf.Clear();
  EXPECT_EQ(1, twice.fRefs);
}

TEST_F(DBQ7ServicesTest, FillCollectionFromSelection) {
  TextCollection coll({fLines->GetNthField(2), nullptr, fLines->GetNthField(3)});
  VRefPtr<CDBQ7Selection> sel = AdoptRef(Select(fLines.Get(), {fD, fA, fC, fB}));
  ASSERT_EQ(VE_OK, fLines->DeleteRecord(fC, fBC.Get()));
  ASSERT_EQ(VE_OK, sel->FillCollection(&coll, fBC.Get(), 2, 3));
  ASSERT_EQ(2u, coll.fRows.size());
  EXPECT_EQ((std::vector<std::string>{"a", std::to_string(fA), "1"}), coll.fRows[0]);
  EXPECT_EQ((std::vector<std::string>{"<null>", std::to_string(fC), "<null>"}), coll.fRows[1]);
  ASSERT_EQ(VE_OK, sel->FillCollection(&coll, fBC.Get()));
  EXPECT_EQ(4u, coll.fRows.size());
  EXPECT_EQ("d", coll.fRows[0][0]);
  ASSERT_EQ(VE_OK, sel->FillCollection(&coll, fBC.Get(), 5, 9));
  EXPECT_TRUE(coll.fRows.empty());
  TextCollection wrong({fKinds->GetNthField(kName)});
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, sel->FillCollection(&wrong, fBC.Get()));
}

// Writing a collection into a selection: existing records, new ones for the surplus, locked
// and deleted records left as they are, and nothing written at all on a wrong kind.
TEST_F(DBQ7ServicesTest, WriteCollectionIntoSelection) {
  auto labels = [&]() {
    TextCollection all({fLines->GetNthField(2), fLines->GetNthField(3)});
    VRefPtr<CDBQ7Selection> every = AdoptRef(fLines->AllRecords(fBC.Get()));
    EXPECT_EQ(VE_OK, every->FillCollection(&all, fBC.Get()));
    return all.fRows;
  };
  using Rows = std::vector<std::vector<std::string>>;
  VRefPtr<CDBQ7Selection> sel = AdoptRef(Select(fLines.Get(), {fC, fA}));
  ValueCollection coll({fLines->GetNthField(2), nullptr, fLines->GetNthField(3)});
  coll.fRows = {{"C2", "x", "30"}, {"<null>", "x", "10"}, {"new", "x", "7"}};
  ASSERT_EQ(VE_OK, sel->WriteCollection(&coll, fBC.Get()));
  ASSERT_EQ(3, sel->CountRecordsInSelection());
  EXPECT_EQ((Rows{{"<null>", "10"}, {"b", "2"}, {"C2", "30"}, {"d", "4"}, {"new", "7"}}), labels());
  // Without new records the surplus rows are not written.
  coll.fRows.push_back({"more", "x", "8"});
  ASSERT_EQ(VE_OK, sel->WriteCollection(&coll, fBC.Get(), nullptr, false));
  EXPECT_EQ(3, sel->CountRecordsInSelection());
  // A record another context holds, and one deleted since: the others are written.
  VRefPtr<CDBQ7Context> other = AdoptRef(fBase->NewContext());
  VRefPtr<CDBQ7BaseContext> bc2 = AdoptRef(other->RetainDataBaseContext(fBase.Get()));
  VRefPtr<CDBQ7Record> held = AdoptRef(fLines->LoadRecord(fA, DBQ7_ReadWrite, bc2.Get()));
  ASSERT_FALSE(held->IsReadOnly());
  coll.fRows = {{"C3", "x", "31"}, {"A3", "x", "11"}};
  VRefPtr<CDBQ7Set> notWritten = AdoptRef(fLines->NewSet());
  {
    StErrorContextInstaller quiet(false, true);
    EXPECT_EQ(VE_DBQ7_RECORD_LOCKED, sel->WriteCollection(&coll, fBC.Get(), notWritten.Get()));
  }
  EXPECT_EQ(1, notWritten->CountRecordsInSet());
  EXPECT_TRUE(notWritten->IsOn(fA));
  held.Clear();
  ASSERT_EQ(VE_OK, fLines->DeleteRecord(fC, fBC.Get()));
  notWritten = AdoptRef(fLines->NewSet());
  {
    StErrorContextInstaller quiet(false, true);
    EXPECT_EQ(VE_DBQ7_RECORD_NOT_FOUND, sel->WriteCollection(&coll, fBC.Get(), notWritten.Get()));
  }
  EXPECT_TRUE(notWritten->IsOn(fC));
  EXPECT_EQ((Rows{{"A3", "11"}, {"b", "2"}, {"d", "4"}, {"new", "7"}}), labels());
  // A wrong kind in the last row undoes the rows before it, inside a transaction too.
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Selection> two = AdoptRef(Select(fLines.Get(), {fA, fB}));
  coll.fRows = {{"A4", "x", "12"}, {"B4", "x", "not a number"}};
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, two->WriteCollection(&coll, fBC.Get()));
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  coll.fRows[0] = {"A5", "x", "13"};
  EXPECT_EQ(VE_DBQ7_WRONG_VALUE_KIND, two->WriteCollection(&coll, fBC.Get()));
  EXPECT_EQ(1, fBC->CurrentTransactionLevel());
  ASSERT_EQ(VE_OK, fBC->CommitTransaction());
  EXPECT_EQ((Rows{{"A3", "11"}, {"b", "2"}, {"d", "4"}, {"new", "7"}}), labels());
  TextCollection wrong({fKinds->GetNthField(kName)});
  wrong.SetCollectionSize(1, true);
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, two->WriteCollection(&wrong, fBC.Get()));
}

TEST_F(DBQ7ServicesTest, TruncateWithProgress) {
  ASSERT_EQ(VE_OK, fBC->StartTransaction());
  for (int i = 0; i < 10000; ++i) AddLine(1, "x", i);
  ASSERT_EQ(VE_OK, fBC->CommitTransaction());
  sLONG8 total = fLines->CountRecordsInTable(fBC.Get());
  // Stopped after the first batch: nothing is deleted.
  VRefPtr<VProgressIndicator> stopping = AdoptRef(new VProgressIndicator());
  stopping->SetObserver([&](const VProgressSessionInfo& info) {
    if (!info.fStopRequested && !info.fSessions.empty() && info.fSessions.back().fValue > 0) stopping->UserStop();
  });
  EXPECT_EQ(VE_DBQ7_ACTION_CANCELLED, fLines->Truncate(fBC.Get(), stopping.Get()));
  EXPECT_EQ(total, fLines->CountRecordsInTable(fBC.Get()));
  VRefPtr<VProgressIndicator> progress = AdoptRef(new VProgressIndicator());
  sLONG8 last = 0, max = 0;
  progress->SetObserver([&](const VProgressSessionInfo& info) {
    if (info.fSessions.empty()) return;
    last = std::max(last, info.fSessions.back().fValue);
    max = std::max(max, info.fSessions.back().fMaxValue);
  });
  ASSERT_EQ(VE_OK, fLines->Truncate(fBC.Get(), progress.Get()));
  EXPECT_EQ(0, fLines->CountRecordsInTable(fBC.Get()));
  EXPECT_EQ(total, last);
  EXPECT_EQ(total, max);
  EXPECT_EQ(0, progress->GetSessionCount());
}

TEST_F(DBQ7ServicesTest, PushedCopyKeepsLockAndComesBack) {
  VRefPtr<CDBQ7Record> current = AdoptRef(fLines->LoadRecord(fA, DBQ7_ReadWrite, fBC.Get()));
  ASSERT_FALSE(current->IsReadOnly());
  ASSERT_EQ(VE_OK, current->SetString(2, "changed"));
  VRefPtr<CDBQ7Record> pushed = AdoptRef(current->RetainPushedCopy());
  ASSERT_TRUE(pushed);
  EXPECT_TRUE(pushed->IsPushed());
  EXPECT_TRUE(pushed->IsModified());
  EXPECT_EQ(VE_DBQ7_RECORD_READ_ONLY, pushed->Save());
  // The current record goes: the copy still holds the lock.
  current.Clear();
  VRefPtr<CDBQ7Context> other = AdoptRef(fBase->NewContext());
  VRefPtr<CDBQ7BaseContext> bc2 = AdoptRef(other->RetainDataBaseContext(fBase.Get()));
  EXPECT_EQ(1, fLines->WhoLockedRecord(fA, bc2.Get()));
  // Pulled back over another load of the same record, the copy speaks for it.
  VRefPtr<CDBQ7Record> reloaded = AdoptRef(fLines->LoadRecord(fA, DBQ7_ReadWrite, fBC.Get()));
  reloaded->PushedCopyTakesPlace(pushed.Get());
  EXPECT_TRUE(reloaded->IsReadOnly());
  pushed->LeavesStack();
  ASSERT_EQ(VE_OK, pushed->Save());
  reloaded.Clear();
  pushed.Clear();
  EXPECT_EQ(0, fLines->WhoLockedRecord(fA, bc2.Get()));
  VRefPtr<CDBQ7Record> check = AdoptRef(fLines->LoadRecord(fA, DBQ7_ReadOnly, bc2.Get()));
  VString label;
  ASSERT_EQ(VE_OK, check->GetString(2, label));
  EXPECT_EQ(VString("changed"), label);
}

namespace {
int gMade = 0;
VError MakeFormula(VStream* stream, CDBQ7BaseContext*, DBQ7LanguageExpression*& out) {
  ++gMade;
  out = nullptr;
  return stream ? VE_OK : VE_DBQ7_BAD_STREAM;
}
}  // namespace

TEST_F(DBQ7ServicesTest, MakersRegistry) {
  VError err = VE_OK;
  char byte = 0;
  VStream* fakeStream = reinterpret_cast<VStream*>(&byte);   // never read by the maker
  EXPECT_FALSE(fManager->CreateLanguageExpression(fakeStream, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);
  EXPECT_EQ(nullptr, fManager->RegisterLanguageExpressionCreator(&MakeFormula));
  // A maker that gives nothing without an error is a bad stream.
  EXPECT_FALSE(fManager->CreateLanguageExpression(fakeStream, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_BAD_STREAM, err);
  EXPECT_EQ(1, gMade);
  EXPECT_EQ(&MakeFormula, fManager->RegisterLanguageExpressionCreator(nullptr));
  EXPECT_FALSE(fManager->CreateArrayOfValues(FourCC("dsvv"), fakeStream, &err));
  EXPECT_EQ(VE_DBQ7_INVALID_ARGUMENT, err);
}

}  // namespace vkit::test
