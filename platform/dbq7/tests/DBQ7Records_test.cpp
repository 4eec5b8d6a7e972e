#include <cstring>

#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

TEST_F(DBQ7Test, CatalogueIsVisibleWithPlainSqlite) {
  ASSERT_EQ(2, fBase->CountTables());
  EXPECT_EQ(kKindsFieldCount, fKinds->CountFields());
  VRefPtr<CDBQ7Field> f = AdoptRef(fKinds->RetainNthField(kName));
  ASSERT_TRUE(f);
  EXPECT_EQ(DBQ7_String, f->GetTyp());
  EXPECT_TRUE(fKinds->GetNthField(kLong)->IsIndexed());
  EXPECT_FALSE(fKinds->RetainNthField(0));
  EXPECT_FALSE(fKinds->RetainNthField(kKindsFieldCount + 1));
  VRefPtr<CDBQ7Table> byName = AdoptRef(fBase->RetainTable(VString("lines")));
  EXPECT_EQ(fLines.Get(), byName.Get());
  // The structure file's catalogue and the data file's tables, read without the engine.
  auto names = PlainSqlIntegers(Path("app.Q7B"), "SELECT count(*) FROM q7_field WHERE tbl=1");
  ASSERT_EQ(1u, names.size());
  EXPECT_EQ(kKindsFieldCount, names[0]);
  auto cols = PlainSqlIntegers(Path("app.Q7D"), "SELECT count(*) FROM pragma_table_info('T1')");
  EXPECT_EQ(kKindsFieldCount + 1, cols[0]);  // "ID" is the record number
  auto idx = PlainSqlIntegers(Path("app.Q7D"), "SELECT count(*) FROM sqlite_schema WHERE type='index' AND tbl_name='T1'");
  EXPECT_EQ(1, idx[0]);
  // The structure base holds "Resources" as its table 1.
  VRefPtr<CDBQ7Base> structure = AdoptRef(fBase->RetainStructure());
  ASSERT_TRUE(structure);
  VRefPtr<CDBQ7Table> res = AdoptRef(structure->RetainTable(VString("Resources")));
  ASSERT_TRUE(res);
  EXPECT_EQ(1, res->GetNum());
  EXPECT_EQ(9, res->CountFields());
  EXPECT_EQ(DBQ7_BlobField, res->GetNthField(3)->GetTyp());
  // And the same from the sqlite3 program, when it is there.
  std::string cmd = "sqlite3 '" + Path("app.Q7D") + "' .schema 2>/dev/null | grep -c 'CREATE TABLE'";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[32] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    int rc = pclose(p);
    if (rc == 0 && n > 0) {
      EXPECT_GE(atoi(buf), 4);
    }
  }
}

TEST_F(DBQ7Test, RecordsOfEveryFieldKindRoundTrip) {
  const uint8_t pic[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
  VUUID id = VUUID(true);
  sLONG number;
  {
    VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsNew());
    EXPECT_EQ(-1, r->GetID());
    EXPECT_EQ(VE_OK, r->SetBoolean(kBool, true));
    EXPECT_EQ(VE_OK, r->SetLong(kByte, -100));
    EXPECT_EQ(VE_OK, r->SetLong(kWord, -32768));
    EXPECT_EQ(VE_OK, r->SetLong(kLong, 2147483647));
    EXPECT_EQ(VE_OK, r->SetLong8(kLong8, -(sLONG8(1) << 62)));
    EXPECT_EQ(VE_OK, r->SetReal(kReal, 3.25));
    EXPECT_EQ(VE_OK, r->SetReal(kFloat, 0.5));
    EXPECT_EQ(VE_OK, r->SetTime(kTime, When()));
    EXPECT_EQ(VE_OK, r->SetDuration(kDuration, VDuration(86400000)));
    EXPECT_EQ(VE_OK, r->SetString(kName, VString("Élodie")));
    EXPECT_EQ(VE_OK, r->SetString(kText, VString(u"line\nwith \u4e2d and \U0001F600")));
    EXPECT_EQ(VE_OK, r->SetBlob(kPicture, pic, sizeof pic));
    EXPECT_EQ(VE_OK, r->SetUUID(kUUID, id));
    EXPECT_EQ(VE_OK, r->SetBlob(kBlob, nullptr, 0));
    EXPECT_EQ(VE_OK, r->SetString(kObject, VString("{\"a\":1}")));
    EXPECT_TRUE(r->IsModified());
    EXPECT_TRUE(r->IsFieldModified(kName));
    EXPECT_GT(r->GetFieldModificationStamp(kObject), r->GetFieldModificationStamp(kBool));
    ASSERT_EQ(VE_OK, r->Save());
    EXPECT_FALSE(r->IsNew());
    EXPECT_FALSE(r->IsModified());
    number = r->GetID();
    EXPECT_GE(number, 0);
  }
  VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->LoadRecord(number, DBQ7_ReadOnly, fBC.Get()));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsReadOnly());
  EXPECT_TRUE(r->GetBoolean(kBool));
  EXPECT_EQ(-100, r->GetLong(kByte));
  EXPECT_EQ(-32768, r->GetLong(kWord));
  EXPECT_EQ(2147483647, r->GetLong(kLong));
  EXPECT_EQ(-(sLONG8(1) << 62), r->GetLong8(kLong8));
  EXPECT_EQ(3.25, r->GetReal(kReal));
  EXPECT_EQ(0.5, r->GetReal(kFloat));
  VTime t;
  EXPECT_EQ(VE_OK, r->GetTime(kTime, t));
  EXPECT_EQ(When().GetStamp(), t.GetStamp());
  VDuration d;
  EXPECT_EQ(VE_OK, r->GetDuration(kDuration, d));
  EXPECT_EQ(86400000, d.GetLong8());
  VUUID back;
  EXPECT_EQ(VE_OK, r->GetUUID(kUUID, back));
  EXPECT_EQ(id, back);
  // Each field's value object has the toolbox class of its kind.
  EXPECT_EQ(VK_TIME, r->GetFieldValue(kTime)->GetValueKind());
  EXPECT_EQ(VK_STRING, r->GetFieldValue(kText)->GetValueKind());
  EXPECT_EQ(VK_BLOB, r->GetFieldValue(kPicture)->GetValueKind());
  EXPECT_EQ(VK_UUID, r->GetFieldValue(kUUID)->GetValueKind());
  VString s;
  EXPECT_EQ(VE_OK, r->GetString(kName, s));
  EXPECT_EQ(VString("Élodie"), s);
  EXPECT_EQ(VE_OK, r->GetString(kText, s));
  EXPECT_EQ(VString(u"line\nwith \u4e2d and \U0001F600"), s);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(VE_OK, r->GetBlob(kPicture, bytes));
  EXPECT_EQ(std::vector<uint8_t>(pic, pic + sizeof pic), bytes);
  EXPECT_EQ(VE_OK, r->GetBlob(kUUID, bytes));
  EXPECT_EQ(0, memcmp(bytes.data(), id.GetBuffer().data(), 16));
  EXPECT_FALSE(r->IsFieldNull(kBlob));   // empty, not null
  EXPECT_EQ(VE_OK, r->GetBlob(kBlob, bytes));
  EXPECT_TRUE(bytes.empty());
  // Read-only records refuse changes.
  EXPECT_EQ(VE_DBQ7_RECORD_READ_ONLY, r->SetLong(kLong, 1));
  // Null round-trips, and modifying a loaded record updates it in place.
  VRefPtr<CDBQ7Record> w = AdoptRef(fKinds->LoadRecord(number, DBQ7_ReadWrite, fBC.Get()));
  ASSERT_TRUE(w && !w->IsReadOnly());
  EXPECT_EQ(VE_OK, w->SetNull(kName));
  EXPECT_EQ(VE_OK, w->SetLong(kLong, 7));
  EXPECT_EQ(VE_OK, w->Save());
  w.Clear();
  VRefPtr<CDBQ7Record> again = AdoptRef(fKinds->LoadRecord(number, DBQ7_ReadOnly, fBC.Get()));
  EXPECT_TRUE(again->IsFieldNull(kName));
  EXPECT_EQ(7, again->GetLong(kLong));
  EXPECT_EQ(1, fKinds->CountRecordsInTable(fBC.Get()));
}

TEST_F(DBQ7Test, NewRecordMakesARecordOnlyItsCallerHoldsNewAgain) {
  const uint8_t pic[] = {1, 2, 3};
  VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
  ASSERT_EQ(VE_OK, r->SetString(kName, VString("Ann")));
  ASSERT_EQ(VE_OK, r->SetLong(kLong, 5));
  ASSERT_EQ(VE_OK, r->SetBlob(kPicture, pic, sizeof pic));
  ASSERT_EQ(VE_OK, r->SetTime(kTime, When()));
  ASSERT_EQ(VE_OK, r->Save());  // outside a transaction: numbered and locked
  const sLONG first = r->GetID();
  EXPECT_EQ(2, fKinds->WhoLockedRecord(first, fBC.Get()));
  {
    // Held by someone else too, or of another table: a record of its own comes.
    VRefPtr<CDBQ7Record> other(r.Get());
    VRefPtr<CDBQ7Record> fresh = AdoptRef(fKinds->NewRecord(fBC.Get(), nullptr, r.Get()));
    EXPECT_NE(fresh.Get(), r.Get());
    VRefPtr<CDBQ7Record> line = AdoptRef(fLines->NewRecord(fBC.Get()));
    VRefPtr<CDBQ7Record> notLine = AdoptRef(fKinds->NewRecord(fBC.Get(), nullptr, line.Get()));
    EXPECT_NE(notLine.Get(), line.Get());
    EXPECT_EQ(first, r->GetID());
  }
  VRefPtr<CDBQ7Record> again = AdoptRef(fKinds->NewRecord(fBC.Get(), nullptr, r.Get()));
  ASSERT_EQ(again.Get(), r.Get());
  r.Clear();
  EXPECT_TRUE(again->IsNew());
  EXPECT_EQ(-1, again->GetID());
  EXPECT_FALSE(again->IsModified());
  EXPECT_FALSE(again->IsReadOnly());
  EXPECT_EQ(0u, again->GetFieldModificationStamp(kName));
  for (sLONG f = 1; f <= kKindsFieldCount; ++f) EXPECT_TRUE(again->IsFieldNull(f)) << f;
  VString s("x");
  EXPECT_EQ(VE_OK, again->GetString(kName, s));
  EXPECT_TRUE(s.IsEmpty());
  std::vector<uint8_t> bytes(1);
  EXPECT_EQ(VE_OK, again->GetBlob(kPicture, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(0, again->GetLong(kLong));
  EXPECT_EQ(0, fKinds->WhoLockedRecord(first, fBC.Get()));  // let go as the old record went
  ASSERT_EQ(VE_OK, again->SetLong(kLong, 6));
  ASSERT_EQ(VE_OK, again->Save());
  EXPECT_NE(first, again->GetID());
  EXPECT_EQ(2, fKinds->CountRecordsInTable(fBC.Get()));
  VRefPtr<CDBQ7Record> kept = AdoptRef(fKinds->LoadRecord(first, DBQ7_ReadOnly, fBC.Get()));
  ASSERT_TRUE(kept);
  EXPECT_EQ(5, kept->GetLong(kLong));
  EXPECT_EQ(VE_OK, kept->GetString(kName, s));
  EXPECT_EQ(VString("Ann"), s);
}

TEST_F(DBQ7Test, WrongFieldsKindsAndRangesAreEngineErrors) {
  StErrorContextInstaller quiet(false, true);
  VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
  struct Case { VError expected; VError got; } cases[] = {
      {VE_DBQ7_WRONG_FIELD, r->SetLong(0, 1)},
      {VE_DBQ7_WRONG_FIELD, r->SetLong(kKindsFieldCount + 1, 1)},
      {VE_DBQ7_WRONG_FIELD, r->SetString(-3, VString("x"))},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetString(kLong, VString("12"))},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetLong(kName, 12)},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetTime(kDuration, When())},
      {VE_DBQ7_VALUE_OUT_OF_RANGE, r->SetLong(kByte, 200)},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetFieldValue(kLong, VString("12"))},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetBlob(kText, "ab", 2)},
      {VE_DBQ7_WRONG_VALUE_KIND, r->SetBlob(kUUID, "short", 5)},
      {VE_DBQ7_VALUE_OUT_OF_RANGE, r->SetLong(kByte, 300)},
      {VE_DBQ7_VALUE_OUT_OF_RANGE, r->SetLong(kWord, 40000)},
      {VE_DBQ7_VALUE_OUT_OF_RANGE, r->SetLong8(kLong, sLONG8(1) << 40)},
      {VE_DBQ7_VALUE_OUT_OF_RANGE, r->SetReal(kLong8, 1e300)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].expected, cases[i].got) << "case " << i;
  VError err = VE_OK;
  EXPECT_EQ(0, r->GetLong(99, &err));
  EXPECT_EQ(VE_DBQ7_WRONG_FIELD, err);
  EXPECT_FALSE(fBase->RetainTable(0));
  EXPECT_FALSE(fBase->RetainTable(42));
  EXPECT_FALSE(fKinds->LoadRecord(12345, DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_RECORD_NOT_FOUND, err);
  EXPECT_FALSE(fKinds->LoadRecord(-5, DBQ7_ReadOnly, fBC.Get(), &err));
  EXPECT_EQ(VE_DBQ7_RECORD_NOT_FOUND, err);
  EXPECT_EQ(VE_DBQ7_RECORD_NOT_FOUND, fKinds->DeleteRecord(999, fBC.Get()));
  // Names.
  EXPECT_EQ(VE_DBQ7_NAME_ALREADY_USED, fBase->CheckTableName(VString("KINDS")));
  EXPECT_EQ(VE_DBQ7_INVALID_NAME, fBase->CheckTableName(VString("")));
  EXPECT_EQ(VE_DBQ7_INVALID_NAME, fBase->CheckTableName(VString("a\tb")));
  EXPECT_EQ(VE_OK, fBase->CheckTableName(VString("New table")));
}

TEST_F(DBQ7Test, NamesWithQuotesAreNeverSqlText) {
  DBQ7TableDef t;
  t.fName = "x\"); DROP TABLE \"T1\"; --";
  DBQ7FieldDef f;
  f.fName = "'; DELETE FROM q7_table; --";
  f.fKind = DBQ7_String;
  f.fIndexed = true;
  t.fFields.push_back(f);
  VError err = VE_OK;
  VRefPtr<CDBQ7Table> table = AdoptRef(fBase->CreateTable(t, &err));
  ASSERT_TRUE(table) << std::hex << err;
  EXPECT_EQ(VE_OK, err);
  EXPECT_EQ(3, fBase->CountTables());
  VRefPtr<CDBQ7Record> r = AdoptRef(table->NewRecord(fBC.Get()));
  ASSERT_EQ(VE_OK, r->SetString(1, VString("'); DROP TABLE \"T1\"; --")));
  ASSERT_EQ(VE_OK, r->Save());
  VRefPtr<CDBQ7Query> q = AdoptRef(table->NewQuery());
  ASSERT_EQ(VE_OK, q->AddCriteria(table->GetNthField(1), DBQ7_EqualLike, VString("'); DROP@")));
  VRefPtr<CDBQ7Selection> sel = AdoptRef(table->ExecuteQueryToSelection(q.Get(), fBC.Get()));
  ASSERT_TRUE(sel);
  EXPECT_EQ(1, sel->CountRecordsInSelection());
  EXPECT_EQ(0, fKinds->CountRecordsInTable(fBC.Get()));   // T1 still there
}

TEST_F(DBQ7Test, SequenceNumbersAndReservedNumbers) {
  EXPECT_EQ(1, fKinds->GetNextSequenceNumber(fBC.Get()));
  EXPECT_EQ(2, fKinds->GetNextSequenceNumber(fBC.Get()));
  EXPECT_EQ(1, fLines->GetNextSequenceNumber(fBC.Get()));
  VRefPtr<CDBQ7Record> r = AdoptRef(fKinds->NewRecord(fBC.Get()));
  sLONG n = r->ReserveRecordNumber();
  EXPECT_GE(n, 0);
  EXPECT_EQ(n, r->ReserveRecordNumber());
  ASSERT_EQ(VE_OK, r->Save());
  EXPECT_EQ(n, r->GetID());
}

}  // namespace vkit::test
