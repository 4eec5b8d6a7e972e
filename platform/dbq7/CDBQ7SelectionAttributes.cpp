// What the object fields of a selection hold: the distinct values at an attribute path and
// the distinct attribute paths. SQLite's JSON functions read each record's object.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Scan.h"

namespace vkit {

namespace {

// The table of the selection when the field is one of its object fields.
VError CheckObjectField(CDBQ7BaseContext* context, sLONG tableNumber, CDBQ7Field* field, CDBQ7Table** outTable) {
  *outTable = context && context->GetBase() ? context->GetBase()->GetTable(tableNumber) : nullptr;
  if (!*outTable) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (!field || field->GetOwner() != *outTable || field->GetTyp() != DBQ7_Object) return ThrowError(VE_DBQ7_WRONG_FIELD);
  if (!context->_GetConnection()) return GetLastError() ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  return VE_OK;
}

// Runs the statement over the object text of every record of the selection (?1 the text),
// handing each row to onRow.
template <class OnRow>
VError ForEachObjectRow(CDBQ7Table* table, const std::vector<sLONG>& records, CDBQ7Field* field,
                        CDBQ7BaseContext* context, sqlite3_stmt* statement, OnRow&& onRow) {
  DBQ7Connection* conn = context->_GetConnection();
  VError failure = VE_OK;
  VError err = DBQ7ScanColumns(table, records, {field->GetNum()}, context, [&](size_t, sqlite3_stmt* s) {
    if (failure || sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
    sqlite3_reset(statement);
    sqlite3_bind_value(statement, 1, sqlite3_column_value(s, 1));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    if (rc != SQLITE_DONE) failure = conn->ThrowSqlite(rc);
  });
  sqlite3_reset(statement);
  return err ? err : failure;
}

// Booleans, then numbers, then texts.
int KindRank(const VValueSingle& v) {
  return v.GetValueKind() == VK_BOOLEAN ? 0 : v.GetValueKind() == VK_REAL ? 1 : 2;
}

int CompareAttributeValues(const VValueSingle& a, const VValueSingle& b) {
  const int ra = KindRank(a), rb = KindRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return a.GetLong() - b.GetLong();
  return DBQ7CompareValues(&a, &b);
}

}  // namespace

VError CDBQ7Selection::GetDistinctAttributeValues(CDBQ7Field* field, const VString& attributePath,
                                                  CDBQ7BaseContext* context, std::vector<VValueSinglePtr>& outValues) {
  outValues.clear();
  CDBQ7Table* table = nullptr;
  if (VError err = CheckObjectField(context, fTable, field, &table)) return err;
  std::string path, elementPath;
  bool each = false;
  if (!DBQ7SplitAttributePath(attributePath, path, elementPath, each))
    return ThrowError(VE_DBQ7_INVALID_QUERY, attributePath);
  // Rows of (JSON type, value): the value at the path, or of each element of the array
  // there (the element itself, or the value at the path inside an object or array element).
  const std::string sql =
      each ? "SELECT CASE WHEN ?3='$' THEN e.type WHEN e.type IN ('object','array') THEN json_type(e.value,?3) END,"
             " CASE WHEN ?3='$' THEN e.value WHEN e.type IN ('object','array') THEN json_extract(e.value,?3) END"
             " FROM json_each(CASE WHEN json_valid(?1) AND json_type(?1,?2)='array' THEN ?1 END, ?2) AS e"
           : "SELECT json_type(?1,?2), json_extract(?1,?2) WHERE json_valid(?1)";
  StDBQ7Statement statement(context->_GetConnection()->Prepare(sql));
  if (!statement) return GetLastError();
  sqlite3_bind_text(statement.Get(), 2, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
  if (each) sqlite3_bind_text(statement.Get(), 3, elementPath.c_str(), int(elementPath.size()), SQLITE_TRANSIENT);
  std::vector<VValueSinglePtr> values;
  VError err = ForEachObjectRow(table, fRecords, field, context, statement.Get(), [&](sqlite3_stmt* s) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string_view kind = type ? type : "";
    if (kind == "true" || kind == "false") values.emplace_back(new VBoolean(kind == "true"));
    else if (kind == "integer" || kind == "real") values.emplace_back(new VReal(sqlite3_column_double(s, 1)));
    else if (kind == "text") values.emplace_back(DBQ7NewValueFromColumn(s, 1));
  });
  if (err) return err;
  std::sort(values.begin(), values.end(),
            [](const VValueSinglePtr& a, const VValueSinglePtr& b) { return CompareAttributeValues(*a, *b) < 0; });
  for (auto& v : values)
    if (outValues.empty() || CompareAttributeValues(*outValues.back(), *v) != 0) outValues.push_back(std::move(v));
  return VE_OK;
}

VError CDBQ7Selection::GetDistinctAttributePaths(CDBQ7Field* field, CDBQ7BaseContext* context,
                                                 std::vector<VString>& outPaths) {
  outPaths.clear();
  CDBQ7Table* table = nullptr;
  if (VError err = CheckObjectField(context, fTable, field, &table)) return err;
  // json_tree lists a parent before its children: each node's path is its parent's path
  // followed by ".name", or by "[]" for an element of an array. Only objects count.
  StDBQ7Statement statement(context->_GetConnection()->Prepare(
      "SELECT id, parent, key, type FROM json_tree(CASE WHEN json_type(?1)='object' THEN ?1 END)"));
  if (!statement) return GetLastError();
  struct Node {
    std::string fPath;
    bool fArray;
  };
  std::set<std::string> paths;
  std::unordered_map<sLONG8, Node> nodes;
  VError err = ForEachObjectRow(table, fRecords, field, context, statement.Get(), [&](sqlite3_stmt* s) {
    const sLONG8 id = sqlite3_column_int64(s, 0);
    const bool array = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) == "array";
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) {  // the root: a new record's object
      nodes.clear();
      nodes[id] = Node{std::string(), array};
      return;
    }
    auto parent = nodes.find(sqlite3_column_int64(s, 1));
    if (parent == nodes.end()) return;
    std::string path = parent->second.fPath;
    if (parent->second.fArray) path += "[]";
    else {
      if (!path.empty()) path += '.';
      path += reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    }
    paths.insert(path);
    nodes[id] = Node{std::move(path), array};
  });
  if (err) return err;
  for (const std::string& p : paths) outPaths.push_back(VString(p.c_str()));
  return VE_OK;
}

}  // namespace vkit
