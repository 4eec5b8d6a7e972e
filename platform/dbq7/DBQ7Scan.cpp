#include "platform/dbq7/DBQ7Scan.h"

#include <algorithm>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

VError DBQ7ScanColumns(CDBQ7Table* table, const std::vector<sLONG>& records, const std::vector<sLONG>& fields,
                       CDBQ7BaseContext* context, const std::function<void(size_t, sqlite3_stmt*)>& onRow) {
  DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
  if (!conn) return GetLastError() ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  if (records.empty()) return VE_OK;
  std::string cols = "rowid";
  for (sLONG f : fields) cols += "," + CDBQ7Table::SqlColumn(f);
  sLONG maxID = 0;
  for (sLONG r : records) maxID = std::max(maxID, r);
  sLONG8 tableCount = 0;
  if (VError err = conn->QueryInteger("SELECT count(*) FROM " + table->SqlName(), tableCount)) return err;
  // A full scan reads rows in storage order; a map from record number to position sends each
  // row to its place. It pays when the selection holds a good part of the table.
  bool fullScan = sLONG8(records.size()) * 8 >= tableCount && sLONG8(maxID) <= sLONG8(records.size()) * 16 + 1000000;
  if (fullScan) {
    std::vector<int32_t> posOf(size_t(maxID) + 1, -1);
    bool duplicates = false;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i] < 0) continue;
      if (posOf[size_t(records[i])] >= 0) duplicates = true;
      posOf[size_t(records[i])] = int32_t(i);
    }
    if (!duplicates) {
      StDBQ7Statement st(conn->Prepare("SELECT " + cols + " FROM " + table->SqlName() + " WHERE rowid<=?1"));
      if (!st) return GetLastError();
      sqlite3_bind_int64(st.Get(), 1, maxID);
      int rc;
      while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
        sLONG8 id = sqlite3_column_int64(st.Get(), 0);
        if (id >= 0 && id <= maxID && posOf[size_t(id)] >= 0) onRow(size_t(posOf[size_t(id)]), st.Get());
      }
      return rc == SQLITE_DONE ? VE_OK : conn->ThrowSqlite(rc);
    }
  }
  StDBQ7Statement st(conn->Prepare("SELECT " + cols + " FROM " + table->SqlName() + " WHERE rowid=?1"));
  if (!st) return GetLastError();
  for (size_t i = 0; i < records.size(); ++i) {
    sqlite3_reset(st.Get());
    sqlite3_bind_int64(st.Get(), 1, records[i]);
    int rc = sqlite3_step(st.Get());
    if (rc == SQLITE_ROW) onRow(i, st.Get());
    else if (rc != SQLITE_DONE) return conn->ThrowSqlite(rc);
  }
  return VE_OK;
}

bool DBQ7RecordRuns(const std::vector<sLONG>& records, std::vector<DBQ7RecordRun>& outRuns) {
  outRuns.clear();
  auto add = [&](sLONG r) {
    if (!outRuns.empty() && outRuns.back().second + 1 == r) outRuns.back().second = r;
    else outRuns.emplace_back(r, r);
  };
  sLONG previous = -1;
  bool increasing = true;
  for (sLONG r : records) {
    if (r < 0) continue;
    if (r <= previous) { increasing = false; break; }
    add(previous = r);
  }
  if (increasing) return true;
  // Another order: the records marked on a map of record numbers, then read back in order.
  sLONG maxID = -1;
  size_t count = 0;
  for (sLONG r : records) if (r >= 0) { maxID = std::max(maxID, r); ++count; }
  if (sLONG8(maxID) > sLONG8(count) * 16 + 1000000) return false;
  std::vector<bool> on(size_t(maxID) + 1, false);
  for (sLONG r : records) {
    if (r < 0) continue;
    if (on[size_t(r)]) return false;
    on[size_t(r)] = true;
  }
  outRuns.clear();
  for (sLONG r = 0; r <= maxID; ++r) if (on[size_t(r)]) add(r);
  return true;
}

std::string DBQ7RecordRunsAsJson(const std::vector<DBQ7RecordRun>& runs) {
  std::string out = "[";
  for (const auto& [first, last] : runs) {
    if (out.size() > 1) out += ',';
    out += '[';
    out += std::to_string(first);
    out += ',';
    out += std::to_string(last);
    out += ']';
  }
  return out += ']';
}

VError DBQ7ScanAttribute(CDBQ7Table* table, const std::vector<sLONG>& records, sLONG field, const std::string& jsonPath,
                         CDBQ7BaseContext* context, const std::function<void(size_t, sqlite3_stmt*)>& onValue) {
  DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
  if (!conn) return GetLastError() ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  StDBQ7Statement extract(conn->Prepare("SELECT CASE WHEN json_valid(?1) THEN json_extract(?1,?2) END"));
  if (!extract) return GetLastError();
  VError failure = VE_OK;
  VError err = DBQ7ScanColumns(table, records, {field}, context, [&](size_t pos, sqlite3_stmt* s) {
    if (failure || sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
    sqlite3_stmt* e = extract.Get();
    sqlite3_reset(e);
    sqlite3_bind_value(e, 1, sqlite3_column_value(s, 1));
    sqlite3_bind_text(e, 2, jsonPath.c_str(), int(jsonPath.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(e);
    if (rc != SQLITE_ROW) { failure = conn->ThrowSqlite(rc); return; }
    onValue(pos, e);
  });
  return err ? err : failure;
}

}  // namespace vkit
