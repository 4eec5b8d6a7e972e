// Reads columns of the records of a selection, in the selection's order of positions:
// a full scan of the table when the selection covers much of it, else one lookup a record.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbq7/DBQ7Connection.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7Table;
class CDBQ7BaseContext;

// For each record found, calls onRow(position in records, statement); the statement's
// columns 1.. are the fields asked, in order. Records that no longer exist are skipped.
VError DBQ7ScanColumns(CDBQ7Table* table, const std::vector<sLONG>& records, const std::vector<sLONG>& fields,
                       CDBQ7BaseContext* context, const std::function<void(size_t, sqlite3_stmt*)>& onRow);

// The same for the value at a JSON path (DBQ7JsonPath, bound) inside an object field:
// onValue(position, statement) gets column 0, null when the field holds no valid JSON or
// nothing at the path.
VError DBQ7ScanAttribute(CDBQ7Table* table, const std::vector<sLONG>& records, sLONG field, const std::string& jsonPath,
                         CDBQ7BaseContext* context, const std::function<void(size_t, sqlite3_stmt*)>& onValue);

// The records as runs of consecutive record numbers [first, last], in increasing order, for
// SQL that visits them by rowid ranges. False when a record appears twice (SQL would visit it
// once) or the numbers are too spread to map. Negative numbers, which name no record, are
// left out.
using DBQ7RecordRun = std::pair<sLONG, sLONG>;
bool DBQ7RecordRuns(const std::vector<sLONG>& records, std::vector<DBQ7RecordRun>& outRuns);
// The runs as a JSON array of [first,last] pairs, for json_each.
std::string DBQ7RecordRunsAsJson(const std::vector<DBQ7RecordRun>& runs);

}  // namespace vkit
