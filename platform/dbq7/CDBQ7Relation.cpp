#include "platform/dbq7/CDBQ7Relation.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

void SetErr(VError* out, VError err) { if (out) *out = err; }

// The record numbers of `table` whose `field` equals value, ascending.
VError FindEqual(CDBQ7Table* table, sLONG field, const VValueSingle* value, CDBQ7BaseContext* context, bool firstOnly,
                 std::vector<sLONG>& out) {
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) return GetLastError();
  StDBQ7Statement st(conn->Prepare("SELECT rowid FROM " + table->SqlName() + " WHERE " + CDBQ7Table::SqlColumn(field) +
                                   "=?1 ORDER BY rowid" + (firstOnly ? " LIMIT 1" : "")));
  if (!st) return GetLastError();
  DBQ7BindValue(st.Get(), 1, value);
  int rc;
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) out.push_back(sLONG(sqlite3_column_int64(st.Get(), 0)));
  return rc == SQLITE_DONE ? VE_OK : conn->ThrowSqlite(rc);
}

}  // namespace

CDBQ7Record* CDBQ7Relation::LoadOneRecord(CDBQ7Record* manyRecord, sLONG lockMode, CDBQ7BaseContext* context,
                                          VError* outErr, bool* outReadOnly) const {
  SetErr(outErr, VE_OK);
  if (!manyRecord || !context || manyRecord->GetTable()->GetNum() != fDef.fSourceTable) {
    SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT));
    return nullptr;
  }
  CDBQ7Table* dest = context->GetBase()->GetTable(fDef.fDestTable);
  const VValueSingle* v = manyRecord->GetFieldValue(fDef.fSourceField);
  if (!dest) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  if (!v || v->IsNull()) return nullptr;
  std::vector<sLONG> found;
  if (VError err = FindEqual(dest, fDef.fDestField, v, context, true, found)) { SetErr(outErr, err); return nullptr; }
  if (found.empty()) return nullptr;
  return dest->LoadRecord(found[0], lockMode, context, outErr, outReadOnly);
}

CDBQ7Selection* CDBQ7Relation::RetainManySelection(CDBQ7Record* oneRecord, CDBQ7BaseContext* context,
                                                   VError* outErr) const {
  SetErr(outErr, VE_OK);
  if (!oneRecord || !context || oneRecord->GetTable()->GetNum() != fDef.fDestTable) {
    SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT));
    return nullptr;
  }
  return RetainManySelectionForValue(oneRecord->GetFieldValue(fDef.fDestField), context, outErr);
}

CDBQ7Selection* CDBQ7Relation::RetainManySelectionForValue(const VValueSingle* v, CDBQ7BaseContext* context,
                                                           VError* outErr) const {
  SetErr(outErr, VE_OK);
  if (!context) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  CDBQ7Table* source = context->GetBase()->GetTable(fDef.fSourceTable);
  if (!source) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  auto* sel = source->NewSelection();
  if (!v || v->IsNull()) return sel;
  if (VError err = FindEqual(source, fDef.fSourceField, v, context, false, sel->RecordsForModify())) {
    SetErr(outErr, err);
    sel->Release();
    return nullptr;
  }
  return sel;
}

}  // namespace vkit
