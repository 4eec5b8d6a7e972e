// A selection: record numbers of one table in an order, kept in memory.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7BaseContext;
class CDBQ7Record;
class CDBQ7Set;
class CDBQ7SortingCriteria;
class CDBQ7Table;
class CDBQ7Field;
class VStream;
class DBQ7CollectionManager;
class VProgressIndicator;

class CDBQ7Selection : public VRefCountedObject {
 public:
  CDBQ7Selection(sLONG table, sLONG kind = 1) : fTable(table), fKind(kind) {}

  sLONG GetTableNum() const { return fTable; }
  sLONG GetKind() const { return fKind; }
  sLONG CountRecordsInSelection() const { return sLONG(fRecords.size()); }
  // Record number at a 1-based position, -1 when none.
  sLONG GetRecordID(sLONG pos) const {
    return pos >= 1 && size_t(pos) <= fRecords.size() ? fRecords[size_t(pos - 1)] : -1;
  }
  // 0-based position of a record number, -1 when absent.
  sLONG GetRecordPos(sLONG recordNumber) const;
  CDBQ7Record* LoadRecord(sLONG pos, sLONG lockMode, CDBQ7BaseContext* context, VError* outErr = nullptr,
                          bool* outReadOnly = nullptr);

  CDBQ7Selection* Clone() const;
  CDBQ7Set* ToSet() const;
  void AppendRecordID(sLONG recordNumber) { fRecords.push_back(recordNumber); ++fStamp; }
  bool RemoveNthRecord(sLONG pos);
  void KeepFirst(sLONG n) { if (n >= 0 && size_t(n) < fRecords.size()) { fRecords.resize(size_t(n)); ++fStamp; } }
  void BecomeSingle(sLONG recordNumber) { fRecords.assign(1, recordNumber); ++fStamp; }
  uLONG GetModificationStamp() const { return fStamp; }

  // Sorts in place by the criteria (fields, formulas through the program's callback).
  VError SortSelection(CDBQ7SortingCriteria* criteria, CDBQ7BaseContext* context);
  VError SortSelectionOnOneField(CDBQ7Field* field, bool ascending, CDBQ7BaseContext* context);
  // Deletes every record; those that cannot be deleted (locked, refused) go into outLocked.
  VError DeleteRecords(CDBQ7BaseContext* context, CDBQ7Set* outLocked);
  // The distinct values of a field over the selection, ascending; counts when asked.
  VError GetDistinctValues(CDBQ7Field* field, CDBQ7BaseContext* context, std::vector<VValueSinglePtr>& outValues,
                           std::vector<sLONG>* outCounts = nullptr);
  // The distinct values at an attribute path of an object field over the selection: true and
  // false (VBoolean), then numbers (VReal), then texts (VString), each ascending; nulls,
  // objects and arrays are left out. A path through "[]" ("tags[]", "lines[].sku") takes
  // the values of every element of the array there. A malformed path is VE_DBQ7_INVALID_QUERY.
  VError GetDistinctAttributeValues(CDBQ7Field* field, const VString& attributePath, CDBQ7BaseContext* context,
                                    std::vector<VValueSinglePtr>& outValues);
  // Every attribute path found in the object field over the selection, sorted: "a", "a.b",
  // and for the elements of an array "list[]", "list[].c".
  VError GetDistinctAttributePaths(CDBQ7Field* field, CDBQ7BaseContext* context, std::vector<VString>& outPaths);

  // Fills the collection's columns with the values of their fields in the records at
  // positions from..to (1-based, inclusive; to -1: the last). The collection gets one row per
  // position; a column without a field gets record numbers; a record deleted since leaves
  // its row null. A column's field of another table is VE_DBQ7_WRONG_FIELD.
  VError FillCollection(DBQ7CollectionManager* collection, CDBQ7BaseContext* context, sLONG from = 1, sLONG to = -1);

  // The reverse: writes the collection's rows into the records at positions 1, 2, ... of
  // the selection (a column without a field is not written). Rows past the end of the
  // selection become new records appended to it when addNewRecords is set. Records that
  // another context holds stay as they are and go into outNotWritten (optional) with the
  // error VE_DBQ7_RECORD_LOCKED at the end, as do records deleted since the selection was
  // made (VE_DBQ7_RECORD_NOT_FOUND, which wins); every other record is written. A value of
  // the wrong kind, a column's field of another table (VE_DBQ7_WRONG_FIELD), a refused
  // save or a stop through the progress (VE_DBQ7_ACTION_CANCELLED) writes nothing at all.
  VError WriteCollection(DBQ7CollectionManager* collection, CDBQ7BaseContext* context, CDBQ7Set* outNotWritten = nullptr,
                         bool addNewRecords = true, VProgressIndicator* progress = nullptr);

  // Stream form: 'Q7SL', table, count, record numbers.
  VError WriteToStream(VStream* stream) const;
  static CDBQ7Selection* ReadFromStream(VStream* stream, VError* outErr);

  const std::vector<sLONG>& GetRecords() const { return fRecords; }
  std::vector<sLONG>& RecordsForModify() { ++fStamp; return fRecords; }

 private:
  sLONG fTable;
  sLONG fKind;
  uLONG fStamp = 1;
  std::vector<sLONG> fRecords;
};

}  // namespace vkit
