// A process's state for one table: its current selection, the current record and its
// position, the record stacks, the user set. This base class holds what every kind shares,
// moves through the selection on top of its own virtual operations and gives every other
// operation a harmless default; the engine-backed contexts (data/process) override them.
// VDBTableContext_void stands for a table the engine cannot reach. Positions count from 0,
// -1 meaning none; record numbers are the language's 32-bit numbers.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "data/language/RecordNumbers.h"
#include "data/language/VQueryLines.h"
#include "language/code/tokens/TokenFormula.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {
class VJSONObject;
class CDBQ7Table;
class CDBQ7BaseContext;
class CDBQ7Selection;
}  // namespace vkit

namespace q7 {

class VDBRecord;
class VDBBaseContext;
class VDBLanguageContext;
class VNamedSet;
class VUserSet;
class VQueryLines;
class VQuerySettings;
class VSortLines;

// Modes of DeleteCurrentRecord and DeleteSelectedRecord.
enum : uint32_t { kDeleteKeepsSelection = 0, kDeleteLeavesSelection = 1, kDeleteEmptiesSelection = 2 };

// One column of an array transfer: an array cell (owned by the transfer), the field it
// fills or is written into (0: record numbers), and an attribute path inside an object field.
struct FieldAndSourceArray {
  champvar* fArray = nullptr;
  VDBQ7TableProxy* fTable = nullptr;
  sWORD fField = 0;
  vkit::VString fPath;
};

// Statistic functions over a selection.
enum EStatisticalFunction : sLONG {
  kStatSum = 1, kStatAverage, kStatMax, kStatMin, kStatSumSquares, kStatStdDev, kStatVariance, kStatCount
};

class VDBTableContext : public vkit::VRefCountedObject {
 public:
  // A subtable proxy takes the number of its root table and gets no user set.
  explicit VDBTableContext(VDBQ7TableProxy* table);
  ~VDBTableContext() override;

  VDBQ7TableProxy* GetTable() const { return fTable; }
  sWORD GetTableNumber() const { return fTableNumber; }
  // The record that stands for "no record", made once and kept as long as the context.
  VDBRecord* GetDefaultNullRecord();
  VDBRecord* RetainDefaultNullRecord();
  // Never null: the null record when none is loaded.
  VDBRecord* GetCurrentRecord() { return fCurrent ? fCurrent : GetDefaultNullRecord(); }
  // The context takes a reference and drops the previous record's.
  void SetCurrentRecord(VDBRecord* record);
  void NullifyCurrentRecord() { SetCurrentRecord(nullptr); }
  bool IsCurrentRecordNew() const;
  bool IsCurrentRecordLoaded() const;
  // The user set, made first when asked to and missing (never for a subtable).
  VUserSet* GetUserSet(bool create);
  // The query the query commands are describing, emptied after each query they run.
  VQueryLines& GetQueryLines() { return fQueryLines; }
  // The sort the sort commands are describing: criteria given with a trailing "*" wait
  // for the next call; the call that sorts marks it complete, and the next one starts anew.
  VSortLines& GetSortLines();
  bool IsSortComplete() const { return fSortComplete; }
  void SetSortComplete(bool complete) { fSortComplete = complete; }

  // --- the interface (defaults for a table without an engine)
  virtual VDBBaseContext* GetBaseContext() const { return nullptr; }
  virtual sLONG CountRecords() const { return 0; }
  virtual sLONG CountSelectedRecords() const { return 0; }
  virtual uint32_t GetSelectionStamp() const { return 0; }
  virtual void AllRecords(uint32_t mode) {}
  virtual void ReduceCurrentSelection(sLONG count) {}
  virtual sLONG GetSequenceNumber() { return 0; }
  virtual sLONG GetCurrentSelectedRecordNumber() const { return 0; }
  virtual sLONG GetCurrentLoadedRecordNumber() const;
  virtual uint16_t GetCurrentRecordStamp() const { return 0; }
  virtual uint32_t GetCurrentRecordFieldStamp(sWORD field) const { return 0; }
  virtual bool IsCurrentRecordModified(bool withRelated) const { return false; }
  virtual bool IsCurrentRecordReadOnly() const { return false; }
  virtual bool GotoSelectedRecord(sLONG index, uint32_t mode) { return false; }
  virtual bool GotoRecord(sLONG recordNumber, uint32_t mode) { return false; }
  virtual bool SaveCurrentRecord(uint32_t mode) { return false; }
  virtual bool CreateRecord(uint32_t mode) { return false; }
  virtual bool EndSelection() const;
  virtual bool NextRecordAfterEndSelection() { return false; }
  virtual bool UnloadCurrentRecord(bool keepPosition) { return false; }
  virtual bool DeleteSelectedRecord(sLONG index, uint32_t mode) { return false; }
  virtual bool DeleteCurrentRecord(uint32_t mode);
  virtual bool DeleteSelectedRecords(VDBLanguageContext* language) { return false; }
  virtual bool Truncate() { return false; }
  virtual bool DeleteRecord(sLONG recordNumber) { return false; }
  virtual bool DeleteRecordsInSet(VDBLanguageContext* language, VNamedSet* set, sLONG* outLocked) { return false; }
  virtual bool AddNewRecordToSelection() { return false; }
  virtual bool AddRecordToSelection(sLONG recordNumber) { return false; }
  virtual bool OneRecordSelect() { return false; }
  virtual bool IsSubTable() const { return false; }
  virtual bool IsReadOnly() const { return true; }
  virtual void SetReadOnly(bool readOnly) {}
  virtual sLONG GetSelectedRecordNumber(sLONG recordNumber) const { return 0; }
  virtual sLONG GetRecordNumber(sLONG index) const { return 0; }
  virtual bool ReserveCurrentRecordNumber();
  virtual bool IsRecordLoadable(sLONG recordNumber) const { return false; }
  virtual void PopAllRecords() {}
  virtual bool PushRecord() { return false; }
  virtual bool PullRecord() { return false; }
  virtual bool PushCurrentRecordInternally() { return false; }
  virtual bool PullCurrentRecordInternally() { return false; }
  virtual bool SwapCurrentRecordInternally() { return false; }
  virtual bool PopCurrentRecordInternally() { return false; }
  virtual bool DetachCurrentRecord() { return false; }
  virtual vkit::CDBQ7Table* GetDBQ7Table() const { return nullptr; }
  virtual vkit::CDBQ7BaseContext* GetDBQ7BaseContext() const { return nullptr; }
  virtual vkit::CDBQ7Selection* GetDBQ7Selection() const { return nullptr; }
  virtual void SetDBQ7Selection(vkit::CDBQ7Selection* selection) {}
  // --- automatic relations, known by the field of this table where they start
  virtual bool WithAutoManyToOneLink(sWORD field) const { return false; }
  virtual bool WithAutoOneToManyLink(sWORD field) const { return false; }
  virtual ELinkAutoLoadState GetAutoAller(sWORD field) const { return kLinkKeep; }
  virtual ELinkAutoLoadState GetAutoRetour(sWORD field) const { return kLinkKeep; }
  // kLinkKeep leaves a direction as it is.
  virtual bool SetLinkAutoLoad(sWORD field, ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) {
    return false;
  }
  virtual void SetLinkAutoLoadAllFields(ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) {}
  virtual bool IsAutoOneToManyLinkTarget(sWORD field) const { return false; }
  virtual void ActivateAutomaticLinks(bool manyToOne, bool oneToMany, bool flag) {}
  virtual void ActivateOneToManyLinks() {}
  virtual void ActivateOneToManyLinks(sWORD field, bool flag) {}
  virtual void ActivateManyToOneLink(sWORD field, bool flag) {}
  // The context at the "one" side of the relation starting at field, and that side's field.
  virtual VDBTableContext* GetLinkDestination(sWORD field, sWORD* outDestinationField) {
    if (outDestinationField) *outDestinationField = 0;
    return nullptr;
  }
  // Completes the field (a many-to-one relation starts there) from the related table: its
  // related record, or one chosen among several, becomes current there and its value is
  // copied into the field. form: the form context the chooser shows over (may be null).
  virtual bool ChooseManyToOneRecord(bool activate, sWORD field, bool lookupFlag, sWORD choiceField, bool allFields,
                                     void* form) {
    return false;
  }
  virtual void ExcludeFromAutoLinkActivation() {}
  virtual void IncludeInAutoLinkActivation() {}
  virtual bool IsExcludedFromAutoLinkActivation() const { return true; }
  virtual void GetAutomaticManyToOneContexts(std::set<VDBTableContext*>& out) const { out.clear(); }
  virtual void GetAutomaticOneToManyContexts(std::set<VDBTableContext*>& out) const { out.clear(); }
  // The answer for a table without an engine selection (see the .cpp).
  // attributePath (may be null): the value at that path inside an object field.
  virtual bool ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function,
                                            vkit::CDBQ7Selection* selection, champvar& result,
                                            const vkit::VString* attributePath = nullptr);
  // A query by lines, its result sent where the settings say; true when the search and the
  // installation both succeeded.
  virtual bool Query(VDBLanguageContext* language, const VQueryLines& lines, const VQuerySettings& settings) {
    return false;
  }
  // A query written as text (the engine's query text), sent where the settings say; a
  // text that does not read searches nothing and installs an empty answer (false).
  virtual bool QueryByString(VDBLanguageContext* language, const vkit::VString& text, const VQuerySettings& settings) {
    return false;
  }
  // A query by formula (cells 0..count of params are its parameters, count -1 for none):
  // the engine runs what splits into its criteria, calling the language back for the
  // rest; a formula that does not split is evaluated here record by record.
  virtual bool QueryByFormula(VDBLanguageContext* language, FormulaHandle formula, sLONG count, const champvar* params,
                              const VQuerySettings& settings) {
    return false;
  }
  // Runs the formula once for each selected record and saves each.
  virtual bool ApplyFormula(VDBLanguageContext* language, FormulaHandle formula) { return false; }
  // The records of this table that the selection of the many table relates to (this table
  // is the one side), sent where the settings say.
  virtual bool RelateOneSelection(VDBLanguageContext* language, sWORD manyTable, const VQuerySettings& settings) {
    return false;
  }
  // The records of this table whose field relates them to the selection of the one table
  // (this table is the many side), sent where the settings say.
  virtual bool RelateManySelection(VDBLanguageContext* language, sWORD field, VDBQ7TableProxy* oneTable,
                                   const VQuerySettings& settings) {
    return false;
  }
  // The selection as a JSON array: one copy of the template per record, made while that
  // record is current (its values that point to fields take the record's values).
  virtual bool SelectionToJSON(VDBLanguageContext* language, vkit::VJSONObject* templateObject, vkit::VString& out) {
    return false;
  }
  // Writes the elements of a JSON array into the selected records in order (surplus
  // elements create records appended to the selection); properties name fields.
  virtual bool JSONToSelection(VDBLanguageContext* language, const vkit::VString& text) { return false; }
  // The records in the order of the field's index, sent where the settings say; true
  // (nothing done) for a field without index.
  virtual bool ScanIndex(VDBLanguageContext* language, sWORD field, bool ascending, const VQuerySettings& settings) {
    return false;
  }
  // The first record whose field equals the value (within the selection when asked), and
  // a copy of its value (owned by the caller; may be null); the selection and the current
  // record do not change. False and -1 when there is none.
  virtual bool QuerySingle(sWORD field, const vkit::VValueSingle& value, bool inSelection,
                           vkit::VValueSingle** outFound, sLONG* outRecord) {
    if (outFound) *outFound = nullptr;
    if (outRecord) *outRecord = -1;
    return false;
  }
  // The records whose field equals one of the values of the array cell (elements 1..n),
  // sent where the settings say.
  virtual bool QueryWithArray(VDBLanguageContext* language, sWORD field, const champvar& array,
                              const VQuerySettings& settings) {
    return false;
  }
  // The distinct values of the field over the selection, ascending, into the array cell
  // (and the number of records of each into counts, may be null); without a selection the
  // arrays are left as they are. With an attribute path and no counts, the values at that
  // path in an object field: those the array's kind can hold (a text array takes every
  // value as text).
  virtual bool GetDistinctValues(VDBLanguageContext* language, sWORD field, champvar& values, champvar* counts,
                                 const vkit::VString* attributePath = nullptr) {
    return false;
  }
  // The distinct attribute paths of an object field over the selection, sorted, appended to
  // the text array; without a selection the array is left as it is.
  virtual bool GetDistinctAttributePaths(sWORD field, champvar& paths) { return false; }
  // Sorts the selection; the current record and its stored position stay.
  virtual bool SortCurrentSelection(const VSortLines& lines) { return false; }
  // Who holds the current record: the engine's status (0 free, 1 another process, 2 this
  // one, 6 no record) and the holder's process, user and names.
  virtual sLONG WhoLockedCurrentRecord(sLONG* outProcess, sLONG* outUser, vkit::VString& outUserName,
                                       vkit::VString& outHostName, vkit::VString& outProcessName) const {
    return 0;
  }
  // The fields of the records at positions from..to (1-based, to -1: the last) into the
  // arrays; by default every array is emptied.
  virtual bool SelectionToArrays(std::vector<FieldAndSourceArray>& arrays, sLONG from, sLONG to);
  // The arrays' rows into the records of the selection (new records past its end); the
  // records that could not be written go to "LockedSet".
  virtual void ArraysToSelection(VDBLanguageContext* language, std::vector<FieldAndSourceArray>& arrays,
                                 bool firstOption, bool secondOption) {}
  // Drops the current record and the user set (before the context is let go).
  virtual void ReleaseDependencies();

  // --- navigation over the selection
  bool NextRecord(uint32_t mode);
  bool PreviousRecord(uint32_t mode);
  bool FirstRecord(uint32_t mode);
  bool LastRecord(uint32_t mode);
  bool CanNextRecord() const;
  bool CanPreviousRecord() const;
  bool CanFirstRecord() const { return CountSelectedRecords() > 0; }
  bool CanLastRecord() const { return CountSelectedRecords() > 0; }
  bool BeforeSelection() const;
  bool ComputeStatistics(sWORD field, EStatisticalFunction function, champvar& result,
                         const vkit::VString* attributePath = nullptr) {
    return ComputeStatisticsOnSelection(field, function, GetDBQ7Selection(), result, attributePath);
  }
  // Back to the state after construction (the process's language was reinitialised).
  void Reinit();

 private:
  VDBQ7TableProxy* fTable;  // proxies live as long as their database
  sWORD fTableNumber = 0;
  VDBRecord* fNullRecord = nullptr;
  VDBRecord* fCurrent = nullptr;  // null: the null record
  VUserSet* fUserSet = nullptr;
  VQueryLines fQueryLines;
  std::unique_ptr<VSortLines> fSortLines;  // made on first use
  bool fSortComplete = false;
};

// The context of a table the engine cannot reach: no selection, no record, constant answers.
class VDBTableContext_void : public VDBTableContext {
 public:
  VDBTableContext_void(VDBBaseContext* base, VDBQ7TableProxy* table) : VDBTableContext(table), fBase(base) {}

  VDBBaseContext* GetBaseContext() const override { return fBase; }
  sLONG GetSequenceNumber() override { return -1; }
  sLONG GetCurrentSelectedRecordNumber() const override { return -1; }
  bool GotoSelectedRecord(sLONG index, uint32_t) override { return index == -1; }
  bool GotoRecord(sLONG recordNumber, uint32_t) override { return recordNumber == -1; }
  bool SaveCurrentRecord(uint32_t) override { return true; }
  bool CreateRecord(uint32_t) override { return true; }
  bool UnloadCurrentRecord(bool) override { return true; }
  bool DeleteSelectedRecord(sLONG, uint32_t) override { return true; }
  bool DeleteSelectedRecords(VDBLanguageContext*) override { return true; }
  bool OneRecordSelect() override { return true; }
  bool IsSubTable() const override;
  bool IsReadOnly() const override { return false; }
  sLONG GetSelectedRecordNumber(sLONG) const override { return -1; }
  sLONG GetRecordNumber(sLONG) const override { return -1; }
  bool PushCurrentRecordInternally() override { return true; }
  bool PullCurrentRecordInternally() override { return true; }
  bool SwapCurrentRecordInternally() override { return true; }
  bool PopCurrentRecordInternally() override { return true; }
  bool DetachCurrentRecord() override { return true; }
  bool IsExcludedFromAutoLinkActivation() const override { return false; }
  bool SetLinkAutoLoad(sWORD, ELinkAutoLoadState, ELinkAutoLoadState) override { return true; }
  VDBTableContext* GetLinkDestination(sWORD, sWORD*) override { return nullptr; }
  bool ComputeStatisticsOnSelection(sWORD, EStatisticalFunction, vkit::CDBQ7Selection*, champvar& result,
                                    const vkit::VString*) override;
  bool ScanIndex(VDBLanguageContext*, sWORD, bool, const VQuerySettings&) override { return true; }
  bool QueryWithArray(VDBLanguageContext*, sWORD, const champvar&, const VQuerySettings&) override { return true; }
  bool GetDistinctValues(VDBLanguageContext*, sWORD, champvar&, champvar*, const vkit::VString*) override { return true; }
  bool GetDistinctAttributePaths(sWORD, champvar&) override { return true; }
  bool QuerySingle(sWORD, const vkit::VValueSingle&, bool, vkit::VValueSingle** outFound, sLONG* outRecord) override {
    if (outFound) *outFound = nullptr;
    if (outRecord) *outRecord = -1;
    return true;
  }
  bool Query(VDBLanguageContext*, const VQueryLines&, const VQuerySettings&) override { return true; }
  bool QueryByString(VDBLanguageContext*, const vkit::VString&, const VQuerySettings&) override { return true; }
  bool QueryByFormula(VDBLanguageContext*, FormulaHandle, sLONG, const champvar*, const VQuerySettings&) override {
    return true;
  }
  bool ApplyFormula(VDBLanguageContext*, FormulaHandle) override { return true; }
  bool RelateOneSelection(VDBLanguageContext*, sWORD, const VQuerySettings&) override { return true; }
  bool RelateManySelection(VDBLanguageContext*, sWORD, VDBQ7TableProxy*, const VQuerySettings&) override { return true; }
  bool SortCurrentSelection(const VSortLines&) override { return true; }

 private:
  VDBBaseContext* fBase;  // the base context that made it outlives it
};

}  // namespace q7
