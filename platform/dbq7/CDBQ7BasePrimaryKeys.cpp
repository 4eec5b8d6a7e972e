// Primary keys of a base: declared per table in the catalogue, and checked over the data.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/system/VProgressIndicator.h"

namespace vkit {

namespace {

std::string PrimaryKeyInfoKey(sLONG table) { return "primary_key." + std::to_string(table); }

}  // namespace

VError CDBQ7Base::SetPrimaryKey(sLONG table, const std::vector<sLONG>& fields) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  CDBQ7Table* t = GetTable(table);
  if (!t) return ThrowError(VE_DBQ7_WRONG_TABLE, VString::FromLongValue(table));
  std::string text;
  for (sLONG f : fields) {
    CDBQ7Field* field = t->GetNthField(f);
    if (!field || !field->IsIndexable()) return ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(f));
    text += (text.empty() ? "" : ",") + std::to_string(f);
  }
  std::string key = PrimaryKeyInfoKey(table);
  StDBQ7Statement st(fCatalog.Prepare(fields.empty() ? "DELETE FROM " + _Cat("info") + " WHERE key=?1"
                                                     : "INSERT OR REPLACE INTO " + _Cat("info") + "(key,value) VALUES(?1,?2)"));
  if (!st) return GetLastError();
  sqlite3_bind_text(st.Get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (!fields.empty()) sqlite3_bind_text(st.Get(), 2, text.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st.Get());
  if (rc != SQLITE_DONE) return fCatalog.ThrowSqlite(rc);
  return _BumpStamp();
}

std::vector<sLONG> CDBQ7Base::GetPrimaryKey(sLONG table) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  std::vector<sLONG> out;
  StErrorContextInstaller quiet(false, true);
  StDBQ7Statement st(const_cast<DBQ7Connection&>(fCatalog).Prepare("SELECT value FROM " + _Cat("info") + " WHERE key=?1"));
  if (!st) return out;
  std::string key = PrimaryKeyInfoKey(table);
  sqlite3_bind_text(st.Get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st.Get()) != SQLITE_ROW) return out;
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
  CDBQ7Table* t = GetTable(table);
  while (p && *p && t) {
    char* end = nullptr;
    long f = std::strtol(p, &end, 10);
    if (end == p) break;
    // A field deleted since the key was declared leaves the key incomplete: no key.
    if (!t->GetNthField(sLONG(f))) return {};
    out.push_back(sLONG(f));
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

VError CDBQ7Base::CheckPrimaryKeys(CDBQ7BaseContext* context, VProgressIndicator* progress, VJSONObject* outResult) {
  if (!context || context->GetBase() != this || !outResult) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) return GetLastError();
  std::vector<VRefPtr<CDBQ7Table>> tables;
  {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    for (const auto& t : fTables) if (t) tables.push_back(t);
  }
  VRefPtr<VJSONArray> faulty = AdoptRef(new VJSONArray());
  if (progress) progress->BeginSession(sLONG8(tables.size()), VString("Checking primary keys"), true);
  VError err = VE_OK;
  for (const auto& t : tables) {
    if (progress && !progress->Increment()) { err = ThrowError(VE_DBQ7_ACTION_CANCELLED); break; }
    std::vector<sLONG> key = GetPrimaryKey(t->GetNum());
    sLONG state = 0;
    if (key.empty()) {
      state = 4;
    } else {
      std::string cols, nulls;
      for (sLONG f : key) {
        cols += (cols.empty() ? "" : ",") + CDBQ7Table::SqlColumn(f);
        nulls += (nulls.empty() ? "" : " OR ") + CDBQ7Table::SqlColumn(f) + " IS NULL";
      }
      sLONG8 found = 0;
      if ((err = conn->QueryInteger("SELECT EXISTS(SELECT 1 FROM " + t->SqlName() + " WHERE " + nulls + ")", found))) break;
      if (found) {
        state = 3;
      } else {
        if ((err = conn->QueryInteger("SELECT EXISTS(SELECT 1 FROM " + t->SqlName() + " GROUP BY " + cols +
                                          " HAVING count(*)>1)", found)))
          break;
        if (found) state = 2;
      }
    }
    if (state == 0) continue;
    VRefPtr<VJSONObject> o = AdoptRef(new VJSONObject());
    o->SetProperty("ID", VJSONValue(VString(DBQ7UUIDToText(t->GetUUID()).c_str())));
    o->SetProperty("name", VJSONValue(t->GetName()));
    o->SetProperty("primaryKeyValidityState", VJSONValue(state));
    faulty->Push(VJSONValue(o.Get()));
  }
  if (progress) progress->EndSession();
  outResult->SetProperty("tables", VJSONValue(faulty.Get()));
  return err;
}

}  // namespace vkit
