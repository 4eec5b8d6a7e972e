// Reads columns of the records of a selection, in the selection's order of positions:
// a full scan of the table when the selection covers much of it, else one lookup a record.
#pragma once

#include <functional>
#include <vector>

#include "platform/dbq7/DBQ7Connection.h"
#include "platform/dbq7/DBQ7FieldValue.h"

namespace vkit {

class CDBQ7Table;
class CDBQ7BaseContext;

// Reads column i of a row into a field value.
inline void DBQ7ReadColumn(sqlite3_stmt* s, int i, DBQ7FieldValue& v) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: v.SetInteger(sqlite3_column_int64(s, i)); break;
    case SQLITE_FLOAT: v.SetReal(sqlite3_column_double(s, i)); break;
    case SQLITE_TEXT: {
      const void* p = sqlite3_column_text16(s, i);
      v.SetText(static_cast<const UniChar*>(p), VIndex(sqlite3_column_bytes16(s, i) / 2));
      break;
    }
    case SQLITE_BLOB: v.SetBytes(sqlite3_column_blob(s, i), VSize(sqlite3_column_bytes(s, i))); break;
    default: v.SetNull(); break;
  }
}

// For each record found, calls onRow(position in records, statement); the statement's
// columns 1.. are the fields asked, in order. Records that no longer exist are skipped.
VError DBQ7ScanColumns(CDBQ7Table* table, const std::vector<sLONG>& records, const std::vector<sLONG>& fields,
                       CDBQ7BaseContext* context, const std::function<void(size_t, sqlite3_stmt*)>& onRow);

}  // namespace vkit
