// Reading a table in the order of one of its indexes.
#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Index.h"
#include "platform/dbq7/CDBQ7QueryOptions.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

CDBQ7Selection* CDBQ7Index::ScanIndex(bool ascending, CDBQ7BaseContext* context, CDBQ7QueryOptions* options,
                                      VError* outErr) const {
  auto fail = [&](VError err) -> CDBQ7Selection* { if (outErr) *outErr = err; return nullptr; };
  if (outErr) *outErr = VE_OK;
  if (!context || context->GetBase() != fBase.Get()) return fail(ThrowError(VE_DBQ7_INVALID_ARGUMENT));
  CDBQ7Table* t = fBase->GetTable(fDef.fTable);
  if (!t || !fBase->_HasIndex(fNumber) || fDef.fFields.empty()) return fail(ThrowError(VE_DBQ7_INDEX_NOT_FOUND, fDef.fName));
  CDBQ7Selection* filter = options ? options->GetFilter() : nullptr;
  if (filter && filter->GetTableNum() != fDef.fTable) return fail(ThrowError(VE_DBQ7_INVALID_ARGUMENT));
  sLONG8 limit = options ? options->GetLimit() : 0;
  // The ORDER BY follows the index's fields so that SQLite walks the index itself; the text
  // columns carry the engine's collation, as the index does.
  const char* dir = ascending ? " ASC" : " DESC";
  std::string order;
  for (sLONG f : fDef.fFields) {
    if (!t->GetNthField(f)) return fail(ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(f)));
    order += CDBQ7Table::SqlColumn(f) + dir + ",";
  }
  order += std::string("rowid") + dir;
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) return fail(GetLastError());
  // With a filter the limit counts the records kept, so it cannot go into the SQL.
  bool sqlLimit = limit > 0 && !filter;
  StDBQ7Statement st(conn->Prepare("SELECT rowid FROM " + t->SqlName() + " ORDER BY " + order +
                                   (sqlLimit ? " LIMIT ?1" : "")));
  if (!st) return fail(GetLastError());
  if (sqlLimit) sqlite3_bind_int64(st.Get(), 1, limit);
  std::vector<bool> keep;
  if (filter) {
    for (sLONG id : filter->GetRecords()) {
      if (id < 0) continue;
      if (size_t(id) >= keep.size()) keep.resize(size_t(id) + 1, false);
      keep[size_t(id)] = true;
    }
  }
  VRefPtr<CDBQ7Selection> sel = AdoptRef(t->NewSelection());
  std::vector<sLONG>& out = sel->RecordsForModify();
  int rc;
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    sLONG id = sLONG(sqlite3_column_int64(st.Get(), 0));
    if (filter && (size_t(id) >= keep.size() || !keep[size_t(id)])) continue;
    out.push_back(id);
    if (limit > 0 && sLONG8(out.size()) >= limit) break;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(conn->ThrowSqlite(rc));
  return sel.Forget();
}

}  // namespace vkit
