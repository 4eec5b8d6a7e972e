// Structure changes after creation (fields added, deleted or given another kind, tables
// renamed) and the extra properties of tables, fields and relations. Extra properties live
// in the catalogue table "<prefix>extra", one row per owner, created on first write so that
// older structure files open unchanged.
#include <sqlite3.h>

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/DBQ7BagBytes.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7DefinitionBag.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

void SetErr(VError* out, VError err) { if (out) *out = err; }

VError StepDone(DBQ7Connection& c, sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? VE_OK : c.ThrowSqlite(rc);
}

// The column type a kind is kept in (what CAST converts old values to).
const char* CastType(sWORD kind) {
  switch (kind) {
    case DBQ7_Real: case DBQ7_Float: return "REAL";
    case DBQ7_String: case DBQ7_Text: case DBQ7_Object: return "TEXT";
    case DBQ7_Blob: case DBQ7_BlobField: case DBQ7_Picture: case DBQ7_UUID: case DBQ7_SubTable: return nullptr;
    default: return "INTEGER";
  }
}

std::string TableOwner(const CDBQ7Table* t) { return "table:" + DBQ7UUIDToText(t->GetUUID()); }
std::string FieldOwner(const CDBQ7Field* f) { return "field:" + DBQ7UUIDToText(f->GetUUID()); }
std::string RelationOwner(const CDBQ7Relation* r) { return "relation:" + std::to_string(r->GetNum()); }

}  // namespace

// --- extra properties -------------------------------------------------------------------

VValueBag* CDBQ7Base::_RetainOwnerExtra(const std::string& owner, VError* outErr) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  auto& c = const_cast<DBQ7Connection&>(fCatalog);
  sLONG8 exists = 0;
  VError err = c.QueryInteger("SELECT count(*) FROM sqlite_master WHERE name='" + fPrefix + "extra'", exists);
  VValueBag* bag = nullptr;
  if (err == VE_OK && exists) {
    StDBQ7Statement st(c.Prepare("SELECT value FROM " + _Cat("extra") + " WHERE owner=?1"));
    if (!st) err = GetLastError();
    else {
      sqlite3_bind_text(st.Get(), 1, owner.c_str(), -1, SQLITE_TRANSIENT);
      int rc = sqlite3_step(st.Get());
      if (rc == SQLITE_ROW) err = BagFromBytes(sqlite3_column_blob(st.Get(), 0), size_t(sqlite3_column_bytes(st.Get(), 0)), &bag);
      else if (rc != SQLITE_DONE) err = c.ThrowSqlite(rc);
    }
  }
  SetErr(outErr, err);
  return bag;
}

VError CDBQ7Base::_SetOwnerExtra(const std::string& owner, const VValueBag* bag) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  std::vector<uint8_t> data;
  if (bag) if (VError err = BagToBytes(*bag, data)) return err;
  if (VError err = fCatalog.Exec("CREATE TABLE IF NOT EXISTS " + _Cat("extra") +
                                 "(owner TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID"))
    return err;
  StDBQ7Statement st(fCatalog.Prepare(bag ? "INSERT OR REPLACE INTO " + _Cat("extra") + "(owner,value) VALUES(?1,?2)"
                                          : "DELETE FROM " + _Cat("extra") + " WHERE owner=?1"));
  if (!st) return GetLastError();
  sqlite3_bind_text(st.Get(), 1, owner.c_str(), -1, SQLITE_TRANSIENT);
  if (bag) sqlite3_bind_blob(st.Get(), 2, data.data(), int(data.size()), SQLITE_STATIC);
  return StepDone(fCatalog, st.Get());
}

VValueBag* CDBQ7Base::RetainTableExtraProperties(const CDBQ7Table* table, VError* outErr) const {
  if (!table) { SetErr(outErr, VE_OK); return nullptr; }
  return _RetainOwnerExtra(TableOwner(table), outErr);
}

VError CDBQ7Base::SetTableExtraProperties(CDBQ7Table* table, const VValueBag* bag) {
  if (!table || GetTable(table->GetNum()) != table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  VError err = _SetOwnerExtra(TableOwner(table), bag);
  // The program rereads a table's attributes when its stamp moves.
  if (err == VE_OK) err = _TouchTable(table);
  return err;
}

VValueBag* CDBQ7Base::RetainFieldExtraProperties(const CDBQ7Field* field, VError* outErr) const {
  if (!field) { SetErr(outErr, VE_OK); return nullptr; }
  return _RetainOwnerExtra(FieldOwner(field), outErr);
}

VError CDBQ7Base::SetFieldExtraProperties(CDBQ7Field* field, const VValueBag* bag) {
  if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD);
  return _SetOwnerExtra(FieldOwner(field), bag);
}

VValueBag* CDBQ7Base::RetainRelationExtraProperties(const CDBQ7Relation* relation, VError* outErr) const {
  if (!relation) { SetErr(outErr, VE_OK); return nullptr; }
  return _RetainOwnerExtra(RelationOwner(relation), outErr);
}

VError CDBQ7Base::SetRelationExtraProperties(CDBQ7Relation* relation, const VValueBag* bag) {
  if (!relation) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  return _SetOwnerExtra(RelationOwner(relation), bag);
}

CDBQ7Relation* CDBQ7Base::RetainRelationEndingAt(sLONG destTable, sLONG destField) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& r : fRelations)
    if (r->GetDestTable() == destTable && r->GetDestField() == destField) { r->Retain(); return r.Get(); }
  return nullptr;
}

// --- structure changes ------------------------------------------------------------------

VError CDBQ7Base::_TouchTable(CDBQ7Table* table) {
  table->_SetStamp(table->GetStamp() + 1);
  StDBQ7Statement st(fCatalog.Prepare("UPDATE " + _Cat("table") + " SET stamp=?1, name=?2 WHERE num=?3"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, table->GetStamp());
  BindVString(st.Get(), 2, table->GetName());
  sqlite3_bind_int(st.Get(), 3, table->GetNum());
  if (VError err = StepDone(fCatalog, st.Get())) return err;
  return _BumpStamp();
}

VError CDBQ7Base::_UpdateFieldRow(CDBQ7Table* table, const DBQ7FieldDef& f, sLONG stamp) {
  StDBQ7Statement st(fCatalog.Prepare("INSERT OR REPLACE INTO " + _Cat("field") +
                                      "(tbl,num,name,uuid,kind,length,is_unique,not_null,stamp) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, table->GetNum());
  sqlite3_bind_int(st.Get(), 2, f.fNumber);
  BindVString(st.Get(), 3, f.fName);
  sqlite3_bind_text(st.Get(), 4, DBQ7UUIDToText(f.fUUID).c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.Get(), 5, f.fKind);
  sqlite3_bind_int(st.Get(), 6, f.fLength);
  sqlite3_bind_int(st.Get(), 7, f.fUnique);
  sqlite3_bind_int(st.Get(), 8, f.fNotNull);
  sqlite3_bind_int(st.Get(), 9, stamp);
  return StepDone(fCatalog, st.Get());
}

CDBQ7Field* CDBQ7Base::AddField(sLONG tableNum, const DBQ7FieldDef& defIn, VError* outErr) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* table = GetTable(tableNum);
  if (!table) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  DBQ7FieldDef def = defIn;
  def.fNumber = table->CountFields() + 1;
  if (def.fUUID.IsNull()) def.fUUID = VUUID(true);
  if (!DBQ7IsValidName(def.fName) || !DBQ7IsValidFieldKind(def.fKind) || def.fNumber > 32767 || table->FindField(def.fName)) {
    SetErr(outErr, ThrowError(VE_DBQ7_BAD_DEFINITION, table->GetName(), def.fName));
    return nullptr;
  }
  VError err = _UpdateFieldRow(table, def, 1);
  auto* field = new CDBQ7Field(table, def);
  if (err == VE_OK) {
    table->_AddField(field);
    err = _TouchTable(table);
  }
  // The data table gets its column (a column left by a deleted last field is emptied).
  if (err == VE_OK && IsDataOpen() && !fReadOnly) err = _CreateDataTable(fData, table);
  if (err == VE_OK && IsDataOpen() && !fReadOnly)
    err = fData.Exec("UPDATE " + table->SqlName() + " SET " + CDBQ7Table::SqlColumn(def.fNumber) + "=NULL");
  SetErr(outErr, err);
  if (err != VE_OK) { field->Release(); return nullptr; }
  return field;
}

VError CDBQ7Base::DeleteField(sLONG tableNum, sLONG fieldNum) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* table = GetTable(tableNum);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  CDBQ7Field* field = table->GetNthField(fieldNum);
  if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD);
  for (const auto& r : fRelations)
    if ((r->GetSourceTable() == tableNum && r->GetSourceField() == fieldNum) ||
        (r->GetDestTable() == tableNum && r->GetDestField() == fieldNum))
      return ThrowError(VE_DBQ7_BAD_DEFINITION, table->GetName(), field->GetName());
  // Indexes on the field go with it.
  std::vector<sLONG> indexes;
  for (const auto& e : fIndexes)
    if (e.fDef.fTable == tableNum && std::find(e.fDef.fFields.begin(), e.fDef.fFields.end(), fieldNum) != e.fDef.fFields.end())
      indexes.push_back(e.fNumber);
  for (sLONG n : indexes)
    if (VError err = DropIndex(n)) return err;
  StDBQ7Statement st(fCatalog.Prepare("DELETE FROM " + _Cat("field") + " WHERE tbl=?1 AND num=?2"));
  if (!st) return GetLastError();
  sqlite3_bind_int(st.Get(), 1, tableNum);
  sqlite3_bind_int(st.Get(), 2, fieldNum);
  if (VError err = StepDone(fCatalog, st.Get())) return err;
  _SetOwnerExtra(FieldOwner(field), nullptr);
  table->_ReplaceField(fieldNum, nullptr);
  VError err = _TouchTable(table);
  if (err == VE_OK && IsDataOpen() && !fReadOnly)
    err = fData.Exec("UPDATE " + table->SqlName() + " SET " + CDBQ7Table::SqlColumn(fieldNum) + "=NULL");
  return err;
}

VError CDBQ7Base::ChangeFieldKind(sLONG tableNum, sLONG fieldNum, sWORD kind, sLONG length) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* table = GetTable(tableNum);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  CDBQ7Field* field = table->GetNthField(fieldNum);
  if (!field) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!DBQ7IsValidFieldKind(kind)) return ThrowError(VE_DBQ7_BAD_DEFINITION, table->GetName(), field->GetName());
  DBQ7FieldDef def = field->GetDefinition();
  const sWORD oldKind = def.fKind;
  def.fKind = kind;
  def.fLength = length;
  const sLONG stamp = field->GetStamp() + 1;
  if (VError err = _UpdateFieldRow(table, def, stamp)) return err;
  auto* changed = new CDBQ7Field(table, def);
  changed->_SetStamp(stamp);
  changed->_SetIndexed(field->IsIndexed());
  table->_ReplaceField(fieldNum, changed);
  changed->Release();
  VError err = _TouchTable(table);
  // Values follow the new kind where a plain conversion exists, else they become null.
  if (err == VE_OK && IsDataOpen() && !fReadOnly && oldKind != kind) {
    const std::string col = CDBQ7Table::SqlColumn(fieldNum);
    const char* to = CastType(kind);
    const char* from = CastType(oldKind);
    std::string value = to && from ? "CAST(" + col + " AS " + to + ")" : "NULL";
    err = fData.Exec("UPDATE " + table->SqlName() + " SET " + col + "=" + value);
  }
  return err;
}

VError CDBQ7Base::RenameTable(sLONG tableNum, const VString& name) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* table = GetTable(tableNum);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (table->GetName().EqualToString(name, true)) return VE_OK;
  VRefPtr<CDBQ7Table> other = AdoptRef(RetainTable(name));
  if (!DBQ7IsValidName(name)) return ThrowError(VE_DBQ7_INVALID_NAME, name);
  if (other && other.Get() != table) return ThrowError(VE_DBQ7_NAME_ALREADY_USED, name);
  const VString old = table->GetName();
  table->_SetName(name);
  VError err = _TouchTable(table);
  if (err != VE_OK) table->_SetName(old);
  return err;
}

// --- tables, fields and relations -----------------------------------------------------

VValueBag* CDBQ7Table::RetainExtraProperties(CDBQ7BaseContext*, VError* outErr) const {
  return fBase->RetainTableExtraProperties(this, outErr);
}

VError CDBQ7Table::SetExtraProperties(const VValueBag* bag, CDBQ7BaseContext*) {
  return fBase->SetTableExtraProperties(this, bag);
}

bool CDBQ7Table::IsHiddenInREST() const {
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr bag = AdoptRef(RetainExtraProperties());
  return DBQ7BagKeys::hide_in_REST.Get(bag.Get());
}

VError CDBQ7Table::SetName(const VString& name, CDBQ7BaseContext*) { return fBase->RenameTable(GetNum(), name); }

void CDBQ7Table::_ReplaceField(sLONG n, CDBQ7Field* field) {
  if (n < 1 || size_t(n) >= fFields.size()) return;
  fFields[size_t(n)].Set(field);
  for (auto it = fDef.fFields.begin(); it != fDef.fFields.end(); ++it)
    if (it->fNumber == n) {
      if (field) *it = field->GetDefinition();
      else fDef.fFields.erase(it);
      break;
    }
  fInsertSql.clear(); fUpdateSql.clear(); fSelectSql.clear();
}

VValueBag* CDBQ7Field::RetainExtraProperties(CDBQ7BaseContext*, VError* outErr) const {
  return fTable->GetOwner()->RetainFieldExtraProperties(this, outErr);
}

VError CDBQ7Field::SetExtraProperties(const VValueBag* bag, CDBQ7BaseContext*) {
  return fTable->GetOwner()->SetFieldExtraProperties(this, bag);
}

sWORD CDBQ7Field::GetStorageKind() const {
  if (fDef.fKind != DBQ7_String) return fDef.fKind;
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr bag = AdoptRef(RetainExtraProperties());
  return DBQ7BagKeys::store_as_UUID.Get(bag.Get()) ? sWORD(DBQ7_UUID) : fDef.fKind;
}

bool CDBQ7Field::IsStyledText() const {
  StErrorContextInstaller quiet(false, true);
  VValueBagPtr bag = AdoptRef(RetainExtraProperties());
  return DBQ7BagKeys::styled_text.Get(bag.Get());
}

CDBQ7Relation* CDBQ7Field::RetainSubTableRelation() const {
  if (fDef.fKind != DBQ7_SubTable) return nullptr;
  return fTable->GetOwner()->RetainRelationEndingAt(fTable->GetNum(), fDef.fNumber);
}

CDBQ7Relation* CDBQ7Field::RetainManyToOneRelation() const {
  return fTable->GetOwner()->RetainRelation(fTable->GetNum(), fDef.fNumber);
}

CDBQ7Index* CDBQ7Field::RetainIndex() const {
  return fTable->GetOwner()->RetainFieldIndex(fTable->GetNum(), fDef.fNumber);
}

CDBQ7Field* CDBQ7Relation::RetainSourceField(const CDBQ7Base* base) const {
  CDBQ7Table* t = base ? base->GetTable(fDef.fSourceTable) : nullptr;
  return t ? t->RetainNthField(fDef.fSourceField) : nullptr;
}

CDBQ7Field* CDBQ7Relation::RetainDestinationField(const CDBQ7Base* base) const {
  CDBQ7Table* t = base ? base->GetTable(fDef.fDestTable) : nullptr;
  return t ? t->RetainNthField(fDef.fDestField) : nullptr;
}

}  // namespace vkit
