// Running queries and column statistics of a table.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"
#include "platform/dbq7/DBQ7QueryCompiler.h"
#include "platform/dbq7/DBQ7Scan.h"

namespace vkit {

namespace {

void SetErr(VError* out, VError err) { if (out) *out = err; }

// Prepares a query's statement: cached while the cache is small, else used once.
class StQueryStatement {
 public:
  StQueryStatement(DBQ7Connection& conn, const std::string& sql) {
    if (conn.CountCachedStatements() < 256) {
      fStmt = conn.Prepare(sql);
    } else {
      int rc = sqlite3_prepare_v2(conn.Get(), sql.c_str(), int(sql.size()), &fStmt, nullptr);
      if (rc != SQLITE_OK) { conn.ThrowSqlite(rc); fStmt = nullptr; }
      fOwned = true;
    }
  }
  ~StQueryStatement() {
    if (!fStmt) return;
    if (fOwned) sqlite3_finalize(fStmt);
    else { sqlite3_reset(fStmt); sqlite3_clear_bindings(fStmt); }
  }
  sqlite3_stmt* Get() const { return fStmt; }

 private:
  sqlite3_stmt* fStmt = nullptr;
  bool fOwned = false;
};

// The SQL aggregate of a statistic on a column; a sum as "total" gives a real where an
// integer sum would overflow.
std::string Aggregate(sLONG action, const std::string& column, bool realSum) {
  switch (action) {
    case DBQ7_Count: return "count(" + column + ")";
    case DBQ7_Sum: return (realSum ? "total(" : "sum(") + column + ")";
    case DBQ7_Average: return "count(" + column + "),total(" + column + ")";
    case DBQ7_Max: return "max(" + column + ")";
    case DBQ7_Min: return "min(" + column + ")";
    default: return "total(CAST(" + column + " AS REAL)*" + column + ")";  // DBQ7_SumSquares
  }
}

// A statistic of a number field computed by SQLite over the runs of record numbers of a
// selection (DBQ7RecordRuns): records that no longer exist are left out as the scan leaves
// them, nulls count for nothing, and an empty selection sums to the integer 0.
VError ComputeColumnInSql(CDBQ7Table* table, CDBQ7Field* field, sLONG action, const std::vector<DBQ7RecordRun>& runs,
                          DBQ7Connection& conn, VValueSinglePtr& outResult) {
  const std::string column = "q." + CDBQ7Table::SqlColumn(field->GetNum());
  // The bounds and the statistic read one snapshot: a run holding every record number of
  // the table needs no ranges at all. (Each bound alone is one b-tree descent; min and max
  // in one SELECT would scan.)
  StDBQ7ReadSnapshot snapshot(conn);
  bool everyRecord = false;
  if (runs.size() == 1) {
    StDBQ7Statement st(conn.Prepare("SELECT (SELECT min(rowid) FROM " + table->SqlName() + "),(SELECT max(rowid) FROM " +
                                    table->SqlName() + ")"));
    if (!st) return GetLastError();
    const int rc = sqlite3_step(st.Get());
    if (rc != SQLITE_ROW) return conn.ThrowSqlite(rc);
    everyRecord = sqlite3_column_type(st.Get(), 0) == SQLITE_NULL ||
                  (runs[0].first <= sqlite3_column_int64(st.Get(), 0) && runs[0].second >= sqlite3_column_int64(st.Get(), 1));
  }
  const std::string from = everyRecord ? table->SqlName() + " AS q"
                                       : "json_each(?1) AS r CROSS JOIN " + table->SqlName() +
                                             " AS q ON q.rowid BETWEEN r.value->>0 AND r.value->>1";
  const std::string json = everyRecord ? std::string() : DBQ7RecordRunsAsJson(runs);
  for (bool realSum : {false, true}) {
    StDBQ7Statement st(conn.Prepare("SELECT " + Aggregate(action, column, realSum) + " FROM " + from));
    if (!st) return GetLastError();
    if (!everyRecord) sqlite3_bind_text(st.Get(), 1, json.data(), int(json.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st.Get());
    // Only an integer sum can fail on the values (overflow): it is computed again as a real.
    if (rc == SQLITE_ERROR && action == DBQ7_Sum && !realSum) continue;
    if (rc != SQLITE_ROW) return conn.ThrowSqlite(rc);
    sqlite3_stmt* s = st.Get();
    const bool none = sqlite3_column_type(s, 0) == SQLITE_NULL;
    switch (action) {
      case DBQ7_Count: outResult = std::make_unique<VLong8>(sqlite3_column_int64(s, 0)); break;
      case DBQ7_Sum:
        if (none || sqlite3_column_type(s, 0) == SQLITE_INTEGER) outResult = std::make_unique<VLong8>(sqlite3_column_int64(s, 0));
        else outResult = std::make_unique<VReal>(sqlite3_column_double(s, 0));
        break;
      case DBQ7_Average: {
        const sLONG8 count = sqlite3_column_int64(s, 0);
        if (count > 0) outResult = std::make_unique<VReal>(sqlite3_column_double(s, 1) / Real(count));
        break;
      }
      case DBQ7_Max: case DBQ7_Min:
        if (!none) {
          VValueSinglePtr v(DBQ7NewFieldValue(field->GetTyp()));
          DBQ7ReadColumn(s, 0, *v);
          outResult = std::move(v);
        }
        break;
      default: outResult = std::make_unique<VReal>(sqlite3_column_double(s, 0)); break;
    }
    return VE_OK;
  }
  return VE_OK;
}

}  // namespace

CDBQ7QueryResult* CDBQ7Table::ExecuteQuery(CDBQ7Query* query, CDBQ7BaseContext* context, CDBQ7QueryOptions* options,
                                           VError* outErr) {
  if (!query || !context || context->GetBase() != fBase) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  if (query->GetTableNum() != GetNum()) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  VRefPtr<CDBQ7QueryOptions> opts(options);
  if (!opts) opts = AdoptRef(new CDBQ7QueryOptions());
  CDBQ7Selection* filter = opts->GetFilter();
  if (filter && filter->GetTableNum() != GetNum()) { SetErr(outErr, ThrowError(VE_DBQ7_WRONG_TABLE)); return nullptr; }
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) { SetErr(outErr, GetLastError()); return nullptr; }

  DBQ7QueryCompiler compiler(fBase, GetNum());
  std::string where;
  if (VError err = compiler.Compile(*query, where)) { SetErr(outErr, err); return nullptr; }
  bool limitInSql = opts->GetLimit() > 0 && !filter;
  std::string sql = "SELECT q.rowid FROM " + SqlName() + " AS q WHERE " + where;
  if (limitInSql) sql += " ORDER BY q.rowid LIMIT " + std::to_string(opts->GetLimit());  // a number of ours

  // Formula criteria: the program answers for each record the SQL condition reaches.
  const auto& exprs = compiler.GetExpressions();
  VError exprErr = VE_OK;
  if (!exprs.empty()) {
    conn->fExpressionHook = [&](sLONG8 id, sLONG idx) -> int {
      if (idx < 0 || size_t(idx) >= exprs.size()) return -1;
      VError err = VE_OK;
      VRefPtr<CDBQ7Record> rec = AdoptRef(LoadRecord(sLONG(id), DBQ7_ReadOnly, context, &err));
      if (!rec) return 0;
      bool result = false;
      err = exprs[size_t(idx)]->ExecuteForQuery(context, rec.Get(), result);
      if (err) { exprErr = err; return -1; }
      return result ? 1 : 0;
    };
  }
  // Without formulas, the query and the load of its first record read one snapshot.
  std::optional<StDBQ7ReadSnapshot> snapshot;
  if (exprs.empty()) snapshot.emplace(*conn);
  std::vector<sLONG> ids;
  VError err = VE_OK;
  {
    StQueryStatement st(*conn, sql);
    if (!st.Get()) err = GetLastError();
    if (err == VE_OK) err = compiler.Bind(st.Get());
    if (err == VE_OK) {
      int rc;
      while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) ids.push_back(sLONG(sqlite3_column_int64(st.Get(), 0)));
      if (rc != SQLITE_DONE) err = exprErr ? ThrowError(exprErr) : conn->ThrowSqlite(rc);
    }
  }
  conn->fExpressionHook = nullptr;
  for (auto* e : exprs) e->ResetSelectionsAndRecords(context);
  if (err) { SetErr(outErr, err); return nullptr; }

  auto* result = new CDBQ7QueryResult();
  // The records found, in record-number order (an index may give them in another order).
  std::sort(ids.begin(), ids.end());
  VRefPtr<CDBQ7Selection> sel = AdoptRef(new CDBQ7Selection(GetNum()));
  if (filter) {
    // Query in a selection: the records found, in the selection's order.
    auto& recs = sel->RecordsForModify();
    for (sLONG r : filter->GetRecords()) {
      if (!std::binary_search(ids.begin(), ids.end(), r)) continue;
      if (opts->GetLimit() > 0 && sLONG8(recs.size()) >= opts->GetLimit()) break;
      recs.push_back(r);
    }
  } else {
    sel->RecordsForModify() = std::move(ids);
  }
  VRefPtr<CDBQ7Set> found;
  if (opts->GetWantedResult() != DBQ7_WantSelection) found = AdoptRef(sel->ToSet());
  result->fCount = sel->CountRecordsInSelection();
  sLONG wanted = opts->GetWantedResult();
  if (wanted == DBQ7_WantSelection || wanted == DBQ7_WantSelectionAndSet) result->fSelection = sel;
  if (wanted == DBQ7_WantSet || wanted == DBQ7_WantSelectionAndSet || wanted == DBQ7_WantCountAndSet) result->fSet = found;
  if (opts->GetWantsLockedSet() || opts->GetRecordLockMode() == DBQ7_QueryLock) {
    // Records of the result that another context holds locked.
    result->fLockedSet = AdoptRef(new CDBQ7Set(GetNum()));
    for (sLONG r : sel->GetRecords()) {
      CDBQ7BaseContext* holder = fBase->_WhoLocked(GetNum(), r);
      if (holder && holder != context) result->fLockedSet->Set(r);
    }
  }
  if (opts->GetWantsFirstRecord() && result->fCount > 0) {
    sLONG mode = opts->GetWayOfLoadingFirstRecord() ? DBQ7_ReadWrite : DBQ7_ReadOnly;
    result->fFirstRecord = AdoptRef(LoadRecord(sel->GetRecordID(1), mode, context, &err));
  }
  SetErr(outErr, VE_OK);
  return result;
}

CDBQ7Selection* CDBQ7Table::ExecuteQueryToSelection(CDBQ7Query* query, CDBQ7BaseContext* context, VError* outErr) {
  VRefPtr<CDBQ7QueryResult> r = AdoptRef(ExecuteQuery(query, context, nullptr, outErr));
  if (!r) return nullptr;
  CDBQ7Selection* sel = r->GetSelection();
  if (sel) sel->Retain();
  return sel;
}

VError CDBQ7Table::ComputeColumn(CDBQ7Field* field, sLONG action, CDBQ7Selection* selection, CDBQ7BaseContext* context,
                                 VValueSinglePtr& outResult) {
  outResult = std::make_unique<VEmpty>();
  if (!field || field->GetOwner() != this) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (action < DBQ7_Count || action > DBQ7_SumSquares) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  bool numeric = !field->IsText() && field->GetTyp() != DBQ7_Blob && field->GetTyp() != DBQ7_BlobField &&
                 field->GetTyp() != DBQ7_Picture && field->GetTyp() != DBQ7_UUID;
  if (!numeric && action != DBQ7_Count && action != DBQ7_Max && action != DBQ7_Min)
    return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field->GetNum()));
  VRefPtr<CDBQ7Selection> sel(selection);
  VError err = VE_OK;
  if (!sel) sel = AdoptRef(AllRecords(context, &err));
  if (!sel) return err;
  // Number fields: SQLite computes the statistic where the records are.
  const DBQ7Storage storage = DBQ7StorageOfFieldKind(field->GetTyp());
  std::vector<DBQ7RecordRun> runs;
  if ((storage == DBQ7Storage::kInteger || storage == DBQ7Storage::kReal) && DBQ7RecordRuns(sel->GetRecords(), runs)) {
    DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
    if (!conn) return context ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT);
    return ComputeColumnInSql(this, field, action, runs, *conn, outResult);
  }
  sLONG8 count = 0;
  Real sum = 0, sumSq = 0;
  bool allInt = true;
  sLONG8 isum = 0;
  VValueSinglePtr best;
  err = DBQ7ScanColumns(this, sel->GetRecords(), {field->GetNum()}, context, [&](size_t, sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) return;
    ++count;
    if (action == DBQ7_Max || action == DBQ7_Min) {
      VValueSinglePtr v(DBQ7NewFieldValue(field->GetTyp()));
      DBQ7ReadColumn(s, 1, *v);
      int c = best ? DBQ7CompareValues(v.get(), best.get()) : 0;
      if (!best || (action == DBQ7_Max ? c > 0 : c < 0)) best = std::move(v);
      return;
    }
    if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
      sLONG8 i = sqlite3_column_int64(s, 1);
      if (__builtin_add_overflow(isum, i, &isum)) allInt = false;
    } else {
      allInt = false;
    }
    Real d = sqlite3_column_double(s, 1);
    sum += d;
    sumSq += d * d;
  });
  if (err) return err;
  switch (action) {
    case DBQ7_Count: outResult = std::make_unique<VLong8>(count); break;
    case DBQ7_Sum:
      if (allInt) outResult = std::make_unique<VLong8>(isum);
      else outResult = std::make_unique<VReal>(sum);
      break;
    case DBQ7_Average: if (count > 0) outResult = std::make_unique<VReal>(sum / Real(count)); break;
    case DBQ7_Max: case DBQ7_Min: if (best) outResult = std::move(best); break;
    case DBQ7_SumSquares: outResult = std::make_unique<VReal>(sumSq); break;
  }
  return VE_OK;
}

}  // namespace vkit
