#include "platform/dbq7/CDBQ7Index.h"

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

CDBQ7Index::CDBQ7Index(CDBQ7Base* base, sLONG number, const DBQ7IndexDef& def)
    : fBase(base), fNumber(number), fDef(def) {}

bool CDBQ7Index::IsValid() const {
  if (!fBase->_HasIndex(fNumber) || fDef.fFields.empty()) return false;
  CDBQ7Table* t = fBase->GetTable(fDef.fTable);
  if (!t) return false;
  std::vector<sLONG> seen;
  for (sLONG f : fDef.fFields) {
    CDBQ7Field* field = t->GetNthField(f);
    if (!field || !field->IsIndexable()) return false;
    if (std::find(seen.begin(), seen.end(), f) != seen.end()) return false;
    seen.push_back(f);
  }
  // Keyword indexes have no SQL index; the others must exist in the data file.
  if (fDef.fKind == 1 && fBase->IsDataOpen()) {
    DBQ7Connection& c = fBase->_DataConnection();
    StDBQ7Statement st(c.Prepare("SELECT count(*) FROM sqlite_schema WHERE type='index' AND name=?1"));
    if (!st) return false;
    std::string name = "X" + std::to_string(fNumber);
    sqlite3_bind_text(st.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st.Get()) != SQLITE_ROW || sqlite3_column_int(st.Get(), 0) == 0) return false;
  }
  return true;
}

VError CDBQ7Index::Drop() { return fBase->DropIndex(fNumber); }

sLONG CDBQ7Index::FindKey(const std::vector<const VValueSingle*>& key, bool diacritical, CDBQ7BaseContext* context,
                          VError* outErr) const {
  auto fail = [&](VError err) { if (outErr) *outErr = err; return sLONG(-1); };
  if (outErr) *outErr = VE_OK;
  if (!context || context->GetBase() != fBase.Get()) return fail(ThrowError(VE_DBQ7_INVALID_ARGUMENT));
  CDBQ7Table* t = fBase->GetTable(fDef.fTable);
  if (!t || !fBase->_HasIndex(fNumber)) return fail(ThrowError(VE_DBQ7_INDEX_NOT_FOUND, fDef.fName));
  if (key.size() != fDef.fFields.size()) return fail(ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("key size")));
  std::string where;
  for (size_t i = 0; i < key.size(); ++i) {
    CDBQ7Field* field = t->GetNthField(fDef.fFields[i]);
    if (!field) return fail(ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(fDef.fFields[i])));
    const VValueSingle* v = key[i];
    if (v && !v->IsNull() && !DBQ7IsCompatible(field->GetTyp(), v))
      return fail(ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(fDef.fFields[i])));
    std::string col = CDBQ7Table::SqlColumn(fDef.fFields[i]), p = "?" + std::to_string(i + 1);
    if (!where.empty()) where += " AND ";
    if (!v || v->IsNull()) where += col + " IS NULL";
    else if (diacritical && field->IsText()) where += col + "=" + p + " AND " + col + "=" + p + " COLLATE BINARY";
    else where += col + "=" + p;
  }
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) return fail(GetLastError());
  StDBQ7Statement st(conn->Prepare("SELECT min(rowid) FROM " + t->SqlName() + " WHERE " + where));
  if (!st) return fail(GetLastError());
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] && !key[i]->IsNull()) DBQ7BindValue(st.Get(), int(i + 1), key[i]);
  int rc = sqlite3_step(st.Get());
  if (rc != SQLITE_ROW) return fail(conn->ThrowSqlite(rc));
  if (sqlite3_column_type(st.Get(), 0) == SQLITE_NULL) return -1;
  return sLONG(sqlite3_column_int64(st.Get(), 0));
}

}  // namespace vkit
