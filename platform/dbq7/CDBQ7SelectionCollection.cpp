// Filling the program's collections (language arrays) from a selection.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7CollectionManager.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Scan.h"

namespace vkit {

VError CDBQ7Selection::FillCollection(DBQ7CollectionManager* collection, CDBQ7BaseContext* context, sLONG from, sLONG to) {
  if (!collection || !context) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  CDBQ7Table* table = context->GetBase()->GetTable(fTable);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  sLONG count = CountRecordsInSelection();
  if (to < 0 || to > count) to = count;
  if (from < 1) from = 1;
  sLONG rows = to >= from ? to - from + 1 : 0;
  // Columns: their fields (0 for record numbers), each checked against the table.
  sLONG columns = collection->GetNumberOfColumns();
  if (columns < 0) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  std::vector<sLONG> fields, columnOf;
  std::vector<sWORD> kinds;
  std::vector<sLONG> numberColumns;
  for (sLONG c = 1; c <= columns; ++c) {
    CDBQ7Field* f = collection->GetColumnRef(c);
    if (!f) { numberColumns.push_back(c); continue; }
    if (f->GetOwner() != table || table->GetNthField(f->GetNum()) != f)
      return ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(c));
    fields.push_back(f->GetNum());
    kinds.push_back(f->GetTyp());
    columnOf.push_back(c);
  }
  if (VError err = collection->SetCollectionSize(rows, true)) return ThrowError(err);
  if (rows == 0) return VE_OK;
  std::vector<sLONG> records(fRecords.begin() + (from - 1), fRecords.begin() + to);
  for (sLONG c : numberColumns)
    for (sLONG r = 0; r < rows; ++r)
      if (VError err = collection->SetNthElement(r + 1, c, VLong(records[size_t(r)]))) return ThrowError(err);
  if (fields.empty()) return VE_OK;
  std::vector<VValueSinglePtr> values;
  for (sWORD k : kinds) values.emplace_back(DBQ7NewFieldValue(k));
  VError failure = VE_OK;
  VError err = DBQ7ScanColumns(table, records, fields, context, [&](size_t pos, sqlite3_stmt* s) {
    for (size_t i = 0; i < fields.size() && failure == VE_OK; ++i) {
      DBQ7ReadColumn(s, int(i + 1), *values[i]);
      failure = collection->SetNthElement(sLONG(pos) + 1, columnOf[i], *values[i]);
    }
  });
  if (err) return err;
  return failure ? ThrowError(failure) : VE_OK;
}

}  // namespace vkit
