// Relating selections: from the records of one table to the records related to them
// through a relation, in one SQL statement over the selection's record numbers (handed
// over as one bound JSON array).
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/system/VProgressIndicator.h"

namespace vkit {

namespace {

void SetErr(VError* out, VError err) { if (out) *out = err; }

std::string RecordsAsJSON(const std::vector<sLONG>& records) {
  std::string s = "[";
  for (sLONG r : records) { if (s.size() > 1) s += ','; s += std::to_string(r); }
  return s + "]";
}

// Records of `to` whose toField takes a value that fromField takes in the records given.
CDBQ7Selection* Relate(CDBQ7Base* base, const CDBQ7Selection& from, sLONG fromField, sLONG toTable, sLONG toField,
                       CDBQ7BaseContext* context, VProgressIndicator* progress, VError* outErr) {
  CDBQ7Table* src = base->GetTable(from.GetTableNum());
  CDBQ7Table* dst = base->GetTable(toTable);
  if (!src || !dst) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) { SetErr(outErr, GetLastError()); return nullptr; }
  if (progress) progress->BeginSession(-1, VString("Relating records"), false);
  std::string json = RecordsAsJSON(from.GetRecords());
  StDBQ7Statement st(conn->Prepare("SELECT rowid FROM " + dst->SqlName() + " WHERE " + CDBQ7Table::SqlColumn(toField) +
                                   " IN (SELECT " + CDBQ7Table::SqlColumn(fromField) + " FROM " + src->SqlName() +
                                   " WHERE rowid IN (SELECT value FROM json_each(?1))) ORDER BY rowid"));
  CDBQ7Selection* sel = nullptr;
  if (st) {
    sqlite3_bind_text(st.Get(), 1, json.data(), int(json.size()), SQLITE_STATIC);
    sel = dst->NewSelection();
    std::vector<sLONG>& out = sel->RecordsForModify();
    int rc;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) out.push_back(sLONG(sqlite3_column_int64(st.Get(), 0)));
    if (rc != SQLITE_DONE) { SetErr(outErr, conn->ThrowSqlite(rc)); sel->Release(); sel = nullptr; }
  } else {
    SetErr(outErr, GetLastError());
  }
  if (progress) progress->EndSession();
  return sel;
}

}  // namespace

CDBQ7Relation* CDBQ7Base::RetainRelation(sLONG sourceTable, sLONG sourceField) const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (const auto& r : fRelations)
    if (r->GetSourceTable() == sourceTable && r->GetSourceField() == sourceField) { r->Retain(); return r.Get(); }
  return nullptr;
}

CDBQ7Selection* CDBQ7Base::RelateOneSelection(CDBQ7Selection* selection, sLONG destTable, CDBQ7BaseContext* context,
                                              VProgressIndicator* progress, VError* outErr) {
  SetErr(outErr, VE_OK);
  if (!selection || !context || context->GetBase() != this) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  VRefPtr<CDBQ7Relation> rel;
  {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    for (const auto& r : fRelations)
      if (r->GetSourceTable() == selection->GetTableNum() && r->GetDestTable() == destTable) { rel = r; break; }
  }
  if (!rel) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("no relation"))); return nullptr; }
  return Relate(this, *selection, rel->GetSourceField(), destTable, rel->GetDestField(), context, progress, outErr);
}

CDBQ7Selection* CDBQ7Base::RelateManySelection(CDBQ7Selection* selection, sLONG manyTable, sLONG manyField,
                                               CDBQ7BaseContext* context, VProgressIndicator* progress, VError* outErr) {
  SetErr(outErr, VE_OK);
  if (!selection || !context || context->GetBase() != this) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  VRefPtr<CDBQ7Relation> rel = AdoptRef(RetainRelation(manyTable, manyField));
  if (!rel || rel->GetDestTable() != selection->GetTableNum()) {
    SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("no relation")));
    return nullptr;
  }
  return Relate(this, *selection, rel->GetDestField(), manyTable, manyField, context, progress, outErr);
}

}  // namespace vkit
