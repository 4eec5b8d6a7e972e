// The indexes of a base as the program holds them, the indexes being built, and the
// warnings of indexes that could not be built when the data file was opened.
#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

VError CDBQ7Base::CreateIndex(const DBQ7IndexDef& def, CDBQ7Index** outIndex) {
  if (outIndex) *outIndex = nullptr;
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (VError err = CreateIndex(def)) return err;
  if (outIndex) *outIndex = new CDBQ7Index(this, fIndexes.back().fNumber, fIndexes.back().fDef);
  return VE_OK;
}

CDBQ7Index* CDBQ7Base::RetainIndex(const VString& name) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& e : fIndexes)
    if (e.fDef.fName.EqualToString(name, false)) return new CDBQ7Index(const_cast<CDBQ7Base*>(this), e.fNumber, e.fDef);
  return nullptr;
}

CDBQ7Index* CDBQ7Base::RetainIndexByNum(sLONG number) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& e : fIndexes)
    if (e.fNumber == number) return new CDBQ7Index(const_cast<CDBQ7Base*>(this), e.fNumber, e.fDef);
  return nullptr;
}

CDBQ7Index* CDBQ7Base::RetainFieldIndex(sLONG table, sLONG field) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& e : fIndexes)
    if (e.fDef.fTable == table && e.fDef.fKind == 1 && e.fDef.fFields.size() == 1 && e.fDef.fFields[0] == field)
      return new CDBQ7Index(const_cast<CDBQ7Base*>(this), e.fNumber, e.fDef);
  return nullptr;
}

void CDBQ7Base::GetFieldIndexNumbers(sLONG table, sLONG field, sLONG kind, std::vector<sLONG>& out) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  out.clear();
  for (const auto& e : fIndexes)
    if (e.fDef.fTable == table && e.fDef.fKind == kind && e.fDef.fFields.size() == 1 && e.fDef.fFields[0] == field)
      out.push_back(e.fNumber);
}

VError CDBQ7Base::DropIndex(sLONG number) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& e : fIndexes) {
    if (e.fNumber != number) continue;
    // Named indexes drop by name; an unnamed one is found by number alone.
    if (!e.fDef.fName.IsEmpty()) return DropIndex(e.fDef.fName);
    StDBQ7Statement st(fCatalog.Prepare("DELETE FROM " + _Cat("index") + " WHERE num=?1"));
    if (!st) return GetLastError();
    sqlite3_bind_int(st.Get(), 1, number);
    int rc = sqlite3_step(st.Get());
    if (rc != SQLITE_DONE) return fCatalog.ThrowSqlite(rc);
    if (IsDataOpen() && !fReadOnly)
      if (VError err = fData.Exec("DROP INDEX IF EXISTS \"X" + std::to_string(number) + "\"")) return err;
    DBQ7IndexDef def = e.fDef;
    fIndexes.erase(std::find_if(fIndexes.begin(), fIndexes.end(), [&](const IndexEntry& x) { return x.fNumber == number; }));
    if (def.fFields.size() == 1)
      if (CDBQ7Table* t = GetTable(def.fTable))
        if (CDBQ7Field* f = t->GetNthField(def.fFields[0])) f->_SetIndexed(IsIndexed(def.fTable, def.fFields[0]));
    return VE_OK;
  }
  return ThrowError(VE_DBQ7_INDEX_NOT_FOUND, VString::FromLongValue(number));
}

bool CDBQ7Base::_HasIndex(sLONG number) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  return std::any_of(fIndexes.begin(), fIndexes.end(), [&](const IndexEntry& e) { return e.fNumber == number; });
}

VError CDBQ7Base::_BuildIndexAtOpen(DBQ7Connection& conn, sLONG number, const DBQ7IndexDef& def) {
  VError err;
  {
    StErrorContextInstaller quiet(false, true);
    err = _CreateSqlIndex(conn, number, def);
  }
  if (err == VE_OK) return VE_OK;
  // SQLite undoes the failed statement alone: the open goes on without this index.
  if (err == VE_DBQ7_DUPLICATE_KEY && sqlite3_get_autocommit(conn.Get()) == 0) {
    std::lock_guard<std::mutex> lock(fBuildMutex);
    fIndexWarnings.push_back({{number, def}, err});
    return VE_OK;
  }
  return err;
}

namespace {

VJSONValue FieldNames(CDBQ7Table* t, const DBQ7IndexDef& def) {
  VRefPtr<VJSONArray> names = AdoptRef(new VJSONArray());
  for (sLONG f : def.fFields) {
    CDBQ7Field* field = t ? t->GetNthField(f) : nullptr;
    names->Push(VJSONValue(field ? field->GetName() : VString::FromLongValue(f)));
  }
  return VJSONValue(names.Get());
}

VJSONObject* IndexDescription(CDBQ7Table* t, const DBQ7IndexDef& def) {
  auto* o = new VJSONObject();
  o->SetProperty("index", VJSONValue(def.fName));
  o->SetProperty("table", VJSONValue(t ? t->GetName() : VString()));
  o->SetProperty("fields", FieldNames(t, def));
  return o;
}

}  // namespace

bool CDBQ7Base::AreIndexesBeingBuilt() const {
  std::lock_guard<std::mutex> lock(fBuildMutex);
  return !fBuilding.empty();
}

VJSONArray* CDBQ7Base::RetainIndexesBeingBuilt() const {
  std::vector<IndexEntry> building;
  {
    std::lock_guard<std::mutex> lock(fBuildMutex);
    building = fBuilding;
  }
  auto* out = new VJSONArray();
  for (const auto& e : building) {
    VRefPtr<VJSONObject> o = AdoptRef(IndexDescription(GetTable(e.fDef.fTable), e.fDef));
    out->Push(VJSONValue(o.Get()));
  }
  return out;
}

VJSONArray* CDBQ7Base::RetainIndexingWarnings() const {
  std::vector<std::pair<IndexEntry, VError>> warnings;
  {
    std::lock_guard<std::mutex> lock(fBuildMutex);
    warnings = fIndexWarnings;
  }
  auto* out = new VJSONArray();
  for (const auto& [e, err] : warnings) {
    VRefPtr<VJSONObject> o = AdoptRef(IndexDescription(GetTable(e.fDef.fTable), e.fDef));
    o->SetProperty("error", VJSONValue(Real(ERRCODE_FROM_VERROR(err))));
    o->SetProperty("message", VJSONValue(VString("the index could not be built: the data holds duplicate keys")));
    out->Push(VJSONValue(o.Get()));
  }
  return out;
}

}  // namespace vkit
