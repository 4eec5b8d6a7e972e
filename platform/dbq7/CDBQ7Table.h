// A table of an engine base: its fields, and the record, selection, query and sort
// operations on its data. Its data lives in the SQLite table "T<number>" whose rowid is the
// record number and whose columns "F<n>" are the fields.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7QueryOptions.h"
#include "platform/dbq7/CDBQ7QueryResult.h"
#include "platform/dbq7/CDBQ7SortingCriteria.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

class CDBQ7Base;
class CDBQ7BaseContext;
class CDBQ7Relation;
class CDBQ7ColumnFormula;
class CDBQ7QueryTextParser;
class VProgressIndicator;

class CDBQ7Table : public VRefCountedObject {
 public:
  CDBQ7Table(CDBQ7Base* base, const DBQ7TableDef& def);

  CDBQ7Base* GetOwner() const { return fBase; }
  sLONG GetNum() const { return fDef.fNumber; }
  void GetName(VString& out) const { out = fDef.fName; }
  const VString& GetName() const { return fDef.fName; }
  const VUUID& GetUUID() const { return fDef.fUUID; }
  sLONG GetStamp() const { return fStamp; }
  sLONG CountFields() const { return sLONG(fFields.size()) - 1; }
  // Field n (1-based), retained; null for a number outside the table or a deleted field.
  CDBQ7Field* RetainNthField(sLONG n) const;
  CDBQ7Field* GetNthField(sLONG n) const { return n >= 1 && size_t(n) < fFields.size() ? fFields[size_t(n)].Get() : nullptr; }
  CDBQ7Field* FindField(const VString& name) const;   // not retained
  void GetFieldsStamps(std::vector<sLONG>& out) const;
  // Extra properties (the program's design attributes), retained; null when none. Setting
  // them moves the table's stamp. The context is accepted for the callers that pass one.
  VValueBag* RetainExtraProperties(CDBQ7BaseContext* context = nullptr, VError* outErr = nullptr) const;
  VError SetExtraProperties(const VValueBag* bag, CDBQ7BaseContext* context = nullptr);
  // Key hide_in_REST of the extra properties.
  bool IsHiddenInREST() const;
  VError SetName(const VString& name, CDBQ7BaseContext* context = nullptr);

  // --- records
  sLONG8 CountRecordsInTable(CDBQ7BaseContext* context, VError* outErr = nullptr);
  // A new record. reusable, a record of this table whose only reference the caller holds
  // (and lets go after the call), is made new again and returned rather than allocating
  // another one when it can be; the caller's reference stays its to release.
  CDBQ7Record* NewRecord(CDBQ7BaseContext* context, VError* outErr = nullptr, CDBQ7Record* reusable = nullptr);
  // Loads by number for reading (0), writing (1) or query lock (3). When the lock cannot be
  // had, the record comes back read-only (outReadOnly true).
  CDBQ7Record* LoadRecord(sLONG recordNumber, sLONG lockMode, CDBQ7BaseContext* context, VError* outErr = nullptr,
                          bool* outReadOnly = nullptr);
  VError DeleteRecord(sLONG recordNumber, CDBQ7BaseContext* context);
  // Deletes every record (outside transactions only).
  VError Truncate(CDBQ7BaseContext* context);
  // The same, telling a progress indicator how many records are gone; stopping it
  // (VE_DBQ7_ACTION_CANCELLED) leaves every record in place.
  VError Truncate(CDBQ7BaseContext* context, VProgressIndicator* progress);
  sLONG8 GetNextSequenceNumber(CDBQ7BaseContext* context, VError* outErr = nullptr);
  // The size of the record-number range: one past the highest number given out.
  sLONG GetRecordNumberRange() const { return fNextNumber.load(); }
  // Cache weights: how much the cache should keep of the table's records, of its BLOBs and
  // of a field's index. Stored for the program to read back; SQLite's page cache does not
  // weigh tables.
  void SetCacheWeight(sLONG w) { fCacheWeight = w; }
  sLONG GetCacheWeight() const { return fCacheWeight; }
  void SetBlobsCacheWeight(sLONG w) { fBlobsWeight = w; }
  sLONG GetBlobsCacheWeight() const { return fBlobsWeight; }
  void SetIndexCacheWeight(sLONG field, sLONG w);
  sLONG GetIndexCacheWeight(sLONG field) const;

  // Who holds a record's lock: status 0 free, 1 locked by another context (its id and
  // descriptive data in the outputs), 2 locked by this context.
  sLONG WhoLockedRecord(sLONG recordNumber, CDBQ7BaseContext* context, VUUID* outContextID = nullptr,
                        std::vector<std::pair<VString, VString>>* outInfo = nullptr) const;

  // --- selections, sets, queries, sorts
  CDBQ7Set* NewSet() const;
  CDBQ7Selection* NewSelection(sLONG kind = 1) const;
  CDBQ7Selection* AllRecords(CDBQ7BaseContext* context, VError* outErr = nullptr);
  CDBQ7Query* NewQuery() const;
  // What a query needs to read a query text over this table (CDBQ7Query::ReadFromText).
  CDBQ7QueryTextParser* NewQueryTextParser() const;
  CDBQ7QueryOptions* NewQueryOptions() const;
  CDBQ7QueryResult* ExecuteQuery(CDBQ7Query* query, CDBQ7BaseContext* context, CDBQ7QueryOptions* options = nullptr,
                                 VError* outErr = nullptr);
  // A selection of the records found (the simple form).
  CDBQ7Selection* ExecuteQueryToSelection(CDBQ7Query* query, CDBQ7BaseContext* context, VError* outErr = nullptr);
  CDBQ7SortingCriteria* NewSortingCriteria() const;
  CDBQ7ColumnFormula* NewColumnFormula();
  // Column statistics of a field over a selection (null value when there are no values).
  VError ComputeColumn(CDBQ7Field* field, sLONG action, CDBQ7Selection* selection, CDBQ7BaseContext* context,
                       VValueSinglePtr& outResult);

  // Relations leaving this table (N->1) and arriving at it (1->N).
  void GetRelationsStartingHere(std::vector<VRefPtr<CDBQ7Relation>>& out) const;
  void GetRelationsEndingHere(std::vector<VRefPtr<CDBQ7Relation>>& out) const;

  // --- engine side
  std::string SqlName() const { return "\"T" + std::to_string(fDef.fNumber) + "\""; }
  static std::string SqlColumn(sLONG field) { return "\"F" + std::to_string(field) + "\""; }
  const DBQ7TableDef& GetDefinition() const { return fDef; }
  void _AddField(CDBQ7Field* field);
  void _SetStamp(sLONG s) { fStamp = s; }
  void _SetName(const VString& name) { fDef.fName = name; }
  // A field's definition changed (kind, length) or the field went away (null).
  void _ReplaceField(sLONG n, CDBQ7Field* field);
  sLONG _ReserveRecordNumber() { return fNextNumber.fetch_add(1); }
  void _SetNextRecordNumber(sLONG n) { fNextNumber.store(n); }
  void _BumpNextRecordNumber(sLONG usedNumber);
  const std::string& _InsertSql();
  const std::string& _UpdateSql();
  const std::string& _SelectSql();

 private:
  CDBQ7Base* fBase;     // the base owns its tables
  DBQ7TableDef fDef;
  sLONG fStamp = 1;
  std::vector<VRefPtr<CDBQ7Field>> fFields;   // index = field number
  std::atomic<sLONG> fNextNumber{0};
  std::atomic<sLONG> fCacheWeight{0};
  std::atomic<sLONG> fBlobsWeight{0};
  mutable std::mutex fIndexWeightsMutex;
  std::map<sLONG, sLONG> fIndexWeights;
  std::string fInsertSql, fUpdateSql, fSelectSql;
};

}  // namespace vkit
