// Structure changes after creation, extra properties of tables, fields and relations, and
// the catalogue keys with their ordering table.
#include <cstdio>

#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/tests/DBQ7TestBase.h"

namespace vkit::test {

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

class DBQ7StructureChangesTest : public DBQ7Test {};

TEST_F(DBQ7StructureChangesTest, FieldsAddedDeletedAndRetypedMoveTheStamps) {
  const sLONG tableStamp = fLines->GetStamp();
  const sLONG baseStamp = fBase->GetStructureStamp();
  const sLONG id = AddLine(1, "first", 3);

  DBQ7FieldDef note;
  note.fName = "note";
  note.fKind = DBQ7_Text;
  VRefPtr<CDBQ7Field> added = AdoptRef(fBase->AddField(2, note));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->GetNum(), 4);
  EXPECT_GT(fLines->GetStamp(), tableStamp);
  EXPECT_GT(fBase->GetStructureStamp(), baseStamp);

  // qty (3) becomes a real: values follow; label (2) is deleted: its number stays empty.
  const sLONG qtyStamp = fLines->GetNthField(3)->GetStamp();
  const VUUID qtyID = fLines->GetNthField(3)->GetUUID();
  ASSERT_EQ(VE_OK, fBase->ChangeFieldKind(2, 3, DBQ7_Real));
  EXPECT_EQ(fLines->GetNthField(3)->GetTyp(), DBQ7_Real);
  EXPECT_EQ(fLines->GetNthField(3)->GetUUID(), qtyID);
  EXPECT_GT(fLines->GetNthField(3)->GetStamp(), qtyStamp);
  ASSERT_EQ(VE_OK, fBase->DeleteField(2, 2));
  EXPECT_EQ(fLines->GetNthField(2), nullptr);
  std::vector<sLONG> stamps;
  fLines->GetFieldsStamps(stamps);
  ASSERT_EQ(stamps.size(), 4u);
  EXPECT_EQ(stamps[1], 0);

  // A relation end cannot be deleted.
  {
    StErrorContextInstaller quiet(false, true);
    EXPECT_NE(VE_OK, fBase->DeleteField(2, 1));
    EXPECT_NE(VE_OK, fBase->DeleteField(2, 9));
    EXPECT_NE(VE_OK, fBase->ChangeFieldKind(9, 1, DBQ7_Long));
  }

  // Records still load and save around the hole, and the data file holds the new values.
  VRefPtr<CDBQ7Record> r = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, fBC.Get()));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetReal(3), 3.0);
  ASSERT_EQ(VE_OK, r->SetString(4, VString("hello")));
  ASSERT_EQ(VE_OK, r->Save());
  r.Clear();
  EXPECT_EQ(Shell("sqlite3 " + Path("app.Q7D") + " \"SELECT F3, F4, F2 IS NULL FROM T2\""), "3|hello|1\n");

  // Everything reads back after the structure is reopened.
  CloseAll();
  VError err = VE_OK;
  fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32, &err));
  ASSERT_TRUE(fBase) << std::hex << err;
  VRefPtr<CDBQ7Table> lines = AdoptRef(fBase->RetainTable(2));
  EXPECT_EQ(lines->CountFields(), 4);
  EXPECT_EQ(lines->GetNthField(2), nullptr);
  EXPECT_EQ(lines->GetNthField(3)->GetTyp(), DBQ7_Real);
  ASSERT_EQ(VE_OK, fBase->OpenDataFile(Path("app.Q7D")));
}

TEST_F(DBQ7StructureChangesTest, RecordsOlderThanAnAddedFieldKeepItsValue) {
  const sLONG id = AddLine(1, "first", 3);
  VRefPtr<CDBQ7Record> old = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, fBC.Get()));
  VRefPtr<CDBQ7Record> made = AdoptRef(fLines->NewRecord(fBC.Get()));
  ASSERT_TRUE(old && made);
  DBQ7FieldDef note;
  note.fName = "note";
  note.fKind = DBQ7_String;
  VRefPtr<CDBQ7Field> added = AdoptRef(fBase->AddField(2, note));
  ASSERT_TRUE(added);
  {
    VRefPtr<CDBQ7Record> now = AdoptRef(fLines->LoadRecord(id, DBQ7_ReadWrite, fBC.Get()));
    ASSERT_TRUE(now);
    ASSERT_EQ(VE_OK, now->SetString(4, VString("kept")));
    ASSERT_EQ(VE_OK, now->Save());
  }
  // Saving the records made before the field was added clears nothing of it.
  ASSERT_EQ(VE_OK, old->SetLong(3, 9));
  ASSERT_EQ(VE_OK, old->Save());
  ASSERT_EQ(VE_OK, made->SetLong(1, 2));
  ASSERT_EQ(VE_OK, made->Save());
  EXPECT_EQ(Shell("sqlite3 " + Path("app.Q7D") + " \"SELECT F3, F4 FROM T2 ORDER BY rowid\""), "9|kept\n|\n");
}

TEST_F(DBQ7StructureChangesTest, ARecordOlderThanAChangeIsNotMadeNewAgain) {
  VRefPtr<CDBQ7Record> made = AdoptRef(fLines->NewRecord(fBC.Get()));
  ASSERT_EQ(VE_OK, fBase->ChangeFieldKind(2, 3, DBQ7_Real));
  VRefPtr<CDBQ7Record> fresh = AdoptRef(fLines->NewRecord(fBC.Get(), nullptr, made.Get()));
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh.Get(), made.Get());
  EXPECT_EQ(VK_REAL, fresh->GetFieldValue(3)->GetValueKind());
}

TEST_F(DBQ7StructureChangesTest, RenamingChecksTheName) {
  ASSERT_EQ(VE_OK, fLines->SetName(VString("Rows")));
  EXPECT_EQ(fLines->GetName(), VString("Rows"));
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(fLines->SetName(VString("Kinds")), VE_DBQ7_NAME_ALREADY_USED);
  EXPECT_EQ(fLines->SetName(VString("")), VE_DBQ7_INVALID_NAME);
  EXPECT_EQ(fLines->GetName(), VString("Rows"));
}

TEST_F(DBQ7StructureChangesTest, ExtraPropertiesPersistPerOwner) {
  EXPECT_EQ(fKinds->RetainExtraProperties(), nullptr);
  const sLONG stamp = fKinds->GetStamp();
  VValueBagPtr t = AdoptRef(new VValueBag());
  DBQ7BagKeys::hide_in_REST.Set(t.Get(), true);
  ASSERT_EQ(VE_OK, fKinds->SetExtraProperties(t.Get()));
  EXPECT_GT(fKinds->GetStamp(), stamp);
  EXPECT_TRUE(fKinds->IsHiddenInREST());
  EXPECT_FALSE(fLines->IsHiddenInREST());

  VValueBagPtr f = AdoptRef(new VValueBag());
  DBQ7BagKeys::styled_text.Set(f.Get(), true);
  DBQ7BagKeys::store_as_UUID.Set(f.Get(), true);
  ASSERT_EQ(VE_OK, fKinds->GetNthField(kName)->SetExtraProperties(f.Get()));
  ASSERT_EQ(VE_OK, fKinds->GetNthField(kText)->SetExtraProperties(f.Get()));
  EXPECT_TRUE(fKinds->GetNthField(kName)->IsStyledText());
  EXPECT_EQ(fKinds->GetNthField(kName)->GetStorageKind(), DBQ7_UUID);
  EXPECT_EQ(fKinds->GetNthField(kText)->GetStorageKind(), DBQ7_Text);
  EXPECT_FALSE(fKinds->GetNthField(kLong)->IsStyledText());

  VRefPtr<CDBQ7Relation> rel = AdoptRef(fLines->GetNthField(1)->RetainManyToOneRelation());
  ASSERT_TRUE(rel);
  VValueBagPtr r = AdoptRef(new VValueBag());
  DBQ7BagKeys::choice_field.Set(r.Get(), 3);
  ASSERT_EQ(VE_OK, fBase->SetRelationExtraProperties(rel.Get(), r.Get()));
  VRefPtr<CDBQ7Field> dest = AdoptRef(rel->RetainDestinationField(fBase.Get()));
  EXPECT_EQ(dest.Get(), fKinds->GetNthField(kLong));
  VRefPtr<CDBQ7Relation> ending = AdoptRef(fBase->RetainRelationEndingAt(1, kLong));
  EXPECT_EQ(ending.Get(), rel.Get());

  CloseAll();
  fBase = AdoptRef(fManager->OpenBase(Path("app.Q7B"), 32));
  ASSERT_TRUE(fBase);
  VRefPtr<CDBQ7Table> kinds = AdoptRef(fBase->RetainTable(1));
  EXPECT_TRUE(kinds->IsHiddenInREST());
  EXPECT_TRUE(kinds->GetNthField(kName)->IsStyledText());
  VRefPtr<CDBQ7Relation> again = AdoptRef(fBase->RetainRelation(2, 1));
  VValueBagPtr back = AdoptRef(fBase->RetainRelationExtraProperties(again.Get()));
  EXPECT_EQ(DBQ7BagKeys::choice_field.Get(back.Get()), 3);
  // The rows are plain catalogue rows.
  EXPECT_EQ(Shell("sqlite3 " + Path("app.Q7B") + " \"SELECT count(*) FROM q7_extra\""), "4\n");
}

TEST(DBQ7BagKeysTest, DefaultsFromANullBag) {
  using namespace DBQ7BagKeys;
  EXPECT_EQ(enumeration_id.Get(nullptr), -1);
  EXPECT_TRUE(visible.Get(nullptr));
  EXPECT_TRUE(enterable.Get(nullptr));
  EXPECT_TRUE(modifiable.Get(nullptr));
  EXPECT_FALSE(trashed.Get(nullptr));
  EXPECT_EQ(multi_line.Get(nullptr), VString("default"));
  EXPECT_EQ(sql_schema_name.Get(nullptr), VString("DEFAULT_SCHEMA"));
  EXPECT_EQ(font_size.Get(nullptr), 10);
  EXPECT_EQ(resman_marker.Get(nullptr), 0);
  EXPECT_TRUE(uuid.Get(nullptr).IsNull());
  EXPECT_EQ(VString(integrity), VString("integrity"));
}

TEST(DBQ7BagKeysTest, BaseBagSortsByTheOrderingTable) {
  using namespace DBQ7BagKeys;
  VValueBagPtr base = AdoptRef(new VValueBag());
  base->AddElement(base_extra);
  base->AddElement(relation);
  VValueBag* t = base->AddElement(table);
  base->AddElement(index);
  base->AddElement(table);
  VValueBag* f = t->AddElement(field);
  f->AddElement(field_extra);
  f->AddElement(index_ref);
  DBQ7SortElements(*base, DBQ7BagKeys::base, ordering);
  std::vector<VString> names;
  for (VIndex i = 1; i <= base->GetElementNamesCount(); ++i) names.push_back(base->GetNthElementName(i));
  EXPECT_EQ(names, (std::vector<VString>{"table", "relation", "index", "base_extra"}));
  EXPECT_EQ(base->GetElementsCount(table), 2);
  VValueBag* sortedField = base->GetElements(table)->GetNth(1)->GetUniqueElement(field);
  ASSERT_TRUE(sortedField);
  EXPECT_EQ(sortedField->GetNthElementName(1), VString("index_ref"));
}

}  // namespace vkit::test
