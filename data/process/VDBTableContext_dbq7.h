// The table contexts over the engine. VDBTableContext_dbq7 holds one process's current
// record of a table with its stamp, the language's record stack and the internal stack
// (code that borrows the current record gives it back); VDBTableContext_dbq7_Table adds the
// current selection and everything that moves the record through it, saves and deletes.
// Positions kept here are 1-based (0 none, count + 1 after the end); the interface gives
// 0-based indexes.
#pragma once

#include <vector>

#include "data/language/VDBRecord.h"
#include "data/language/VDBTableContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7CachedRelatedRecord.h"

namespace vkit {
class CDBQ7Relation;
class CDBQ7Set;
}

namespace q7 {

class VDBBaseContext_dbq7;

// Load modes (bits) of GotoSelectedRecord, GotoRecord, AllRecords and CreateRecord.
enum : uint32_t {
  kLoadActivateOneToMany = 1,
  kLoadActivateManyToOne = 2,
  kLoadReadOnly = 4,
  kLoadCreateIfMissing = 8,
  kLoadPositionOnly = 16,
  kLoadSilent = 32,
  kLoadReportAlways = 64,
};
// Save modes of SaveCurrentRecord.
enum : uint32_t { kSaveSelectsNewRecord = 1, kSaveRelatedRecords = 2 };

// The language errors of record loads and saves.
constexpr sWORD kErrQ7_RecordLoadFailed = -10503;
// The action reported with a failed load.
constexpr sWORD kActionLoadRecord = 22;
constexpr sWORD kErrQ7_DuplicateKey = -9998;
constexpr sWORD kErrQ7_NullNotAllowed = -9987;
constexpr sWORD kErrQ7_CannotSave = -9999;

class VDBTableContext_dbq7 : public VDBTableContext {
 public:
  VDBTableContext_dbq7(VDBBaseContext_dbq7* base, VDBQ7TableProxy* table);
  ~VDBTableContext_dbq7() override;

  VDBBaseContext* GetBaseContext() const override;
  sLONG GetCurrentSelectedRecordNumber() const override { return fPosition == 0 ? -1 : sLONG(fPosition - 1); }
  uint16_t GetCurrentRecordStamp() const override { return fRecordStamp; }
  uint32_t GetCurrentRecordFieldStamp(sWORD field) const override;
  bool IsCurrentRecordModified(bool withRelated) const override;
  bool IsCurrentRecordReadOnly() const override;
  bool UnloadCurrentRecord(bool keepPosition) override;
  void PopAllRecords() override;
  bool PushRecord() override;
  bool PullRecord() override;
  bool PushCurrentRecordInternally() override;
  bool PullCurrentRecordInternally() override;
  bool SwapCurrentRecordInternally() override;
  bool PopCurrentRecordInternally() override;
  bool DetachCurrentRecord() override { return true; }
  vkit::CDBQ7Table* GetDBQ7Table() const override { return fEngineTable.Get(); }
  vkit::CDBQ7BaseContext* GetDBQ7BaseContext() const override;

  // Automatic relations (VDBTableContext_dbq7_Relations.cpp).
  bool WithAutoManyToOneLink(sWORD field) const override;
  bool WithAutoOneToManyLink(sWORD field) const override;
  ELinkAutoLoadState GetAutoAller(sWORD field) const override;
  ELinkAutoLoadState GetAutoRetour(sWORD field) const override;
  bool SetLinkAutoLoad(sWORD field, ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) override;
  void SetLinkAutoLoadAllFields(ELinkAutoLoadState manyToOne, ELinkAutoLoadState oneToMany) override;
  bool IsAutoOneToManyLinkTarget(sWORD field) const override;
  void ActivateAutomaticLinks(bool manyToOne, bool oneToMany, bool flag) override;
  void ActivateOneToManyLinks() override;
  void ActivateOneToManyLinks(sWORD field, bool flag) override;
  void ActivateManyToOneLink(sWORD field, bool flag) override;
  VDBTableContext* GetLinkDestination(sWORD field, sWORD* outDestinationField) override;
  bool ChooseManyToOneRecord(bool activate, sWORD field, bool lookupFlag, sWORD choiceField, bool allFields,
                             void* form) override;
  void GetAutomaticManyToOneContexts(std::set<VDBTableContext*>& out) const override;
  void GetAutomaticOneToManyContexts(std::set<VDBTableContext*>& out) const override;

  // The engine record of the current record, or none.
  vkit::CDBQ7Record* GetCurrentDBQ7Record() const;
  int64_t GetPosition() const { return fPosition; }
  // A record the engine loaded with another (through an automatic relation) becomes current.
  void InstallRelatedRecord(int64_t position, vkit::CDBQ7Record* record) { _SetCurrentRecord(position, record); }
  void SetPosition(int64_t position) { fPosition = position; }
  // Saves the current records of the automatic "one" sides, depth first; visited holds the
  // contexts already done.
  bool _SaveManyToOneLinkedRecords(std::set<VDBTableContext*>& visited);

 protected:
  // Stores the position and makes the record current (none: the null record); the stamp
  // moves unless it is the same engine record.
  virtual void _SetCurrentRecord(int64_t position, vkit::CDBQ7Record* record);
  // Saves a changed, writable record; the engine's refusals become language errors.
  bool _SaveRecord(vkit::CDBQ7Record* record);

  VDBBaseContext_dbq7* fBase;  // made by and outlived by the base context
  vkit::VRefPtr<vkit::CDBQ7Table> fEngineTable;
  uint16_t fRecordStamp = 0;
  int64_t fPosition = 0;

 private:
  struct InternalEntry {
    vkit::VRefPtr<VDBRecord> fRecord;
    int64_t fPosition;
    uint16_t fStamp;
  };
  // Runs the engine's activation request(s) and installs what it loaded.
  void _ActivateLinks(bool manyToOne, bool oneToMany, bool flag);
  void _ActivateOneToMany(vkit::CDBQ7Field* onlyField, bool useOldValue, bool allRelations);
  void _InstallRelated(std::vector<vkit::CachedRelatedRecord>& related, vkit::VError err);
  // The closure of the automatic relations in one direction, from this context.
  void _GetAutomaticContexts(bool manyToOne, std::set<VDBTableContext*>& out, const VDBTableContext* origin) const;
  VDBTableContext_dbq7* _ContextOfTable(sLONG tableNumber) const;
  bool _ChooseManyToOneRecord(vkit::CDBQ7Relation* relation, bool activate, VDBTableContext_dbq7* one, sWORD oneField,
                              sWORD choiceField, bool allFields, void* form, std::set<VDBTableContext*>& visited);
  bool _ChooseManyToOneRecordAllFields(bool activate, void* form, std::set<VDBTableContext*>& visited);

  std::vector<vkit::VRefPtr<vkit::CDBQ7Record>> fPushStack;
  std::vector<InternalEntry> fInternalStack;
};

class VDBTableContext_dbq7_SubTable;

class VDBTableContext_dbq7_Table : public VDBTableContext_dbq7 {
 public:
  VDBTableContext_dbq7_Table(VDBBaseContext_dbq7* base, VDBQ7TableProxy* table);
  ~VDBTableContext_dbq7_Table() override;

  sLONG CountRecords() const override;
  sLONG CountSelectedRecords() const override { return fSelection ? fSelection->CountRecordsInSelection() : 0; }
  uint32_t GetSelectionStamp() const override;
  void AllRecords(uint32_t mode) override;
  void ReduceCurrentSelection(sLONG count) override;
  sLONG GetSequenceNumber() override;
  sLONG GetCurrentSelectedRecordNumber() const override;
  bool GotoSelectedRecord(sLONG index, uint32_t mode) override;
  bool GotoRecord(sLONG recordNumber, uint32_t mode) override;
  bool SaveCurrentRecord(uint32_t mode) override;
  bool CreateRecord(uint32_t mode) override;
  bool NextRecordAfterEndSelection() override;
  bool DeleteSelectedRecord(sLONG index, uint32_t mode) override;
  bool DeleteSelectedRecords(VDBLanguageContext* language) override;
  bool Truncate() override;
  bool DeleteRecord(sLONG recordNumber) override;
  bool DeleteRecordsInSet(VDBLanguageContext* language, VNamedSet* set, sLONG* outLocked) override;
  bool AddRecordToSelection(sLONG recordNumber) override;
  bool AddNewRecordToSelection() override;
  bool OneRecordSelect() override;
  bool IsReadOnly() const override;
  void SetReadOnly(bool readOnly) override;
  sLONG GetSelectedRecordNumber(sLONG recordNumber) const override;
  sLONG GetRecordNumber(sLONG index) const override;
  bool IsRecordLoadable(sLONG recordNumber) const override;
  vkit::CDBQ7Selection* GetDBQ7Selection() const override { return fSelection.Get(); }
  void SetDBQ7Selection(vkit::CDBQ7Selection* selection) override;
  bool IsExcludedFromAutoLinkActivation() const override;
  sLONG WhoLockedCurrentRecord(sLONG* outProcess, sLONG* outUser, vkit::VString& outUserName,
                               vkit::VString& outHostName, vkit::VString& outProcessName) const override;
  // Hands the selection to the caller (with its reference) and forgets it.
  vkit::CDBQ7Selection* GetAndForgetDBQ7Selection();
  void ExcludeFromAutoLinkActivation() override;
  void IncludeInAutoLinkActivation() override;
  bool SaveManyToOneLinkedRecords();
  bool SelectionToArrays(std::vector<FieldAndSourceArray>& arrays, sLONG from, sLONG to) override;
  void ArraysToSelection(VDBLanguageContext* language, std::vector<FieldAndSourceArray>& arrays, bool firstOption,
                         bool secondOption) override;

  // Queries, sorts and statistics (VDBTableContext_dbq7_Query.cpp).
  bool Query(VDBLanguageContext* language, const VQueryLines& lines, const VQuerySettings& settings) override;
  bool QueryByString(VDBLanguageContext* language, const vkit::VString& text, const VQuerySettings& settings) override;
  bool SortCurrentSelection(const VSortLines& lines) override;
  bool ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function, vkit::CDBQ7Selection* selection,
                                    champvar& result, const vkit::VString* attributePath = nullptr) override;
  bool ScanIndex(VDBLanguageContext* language, sWORD field, bool ascending, const VQuerySettings& settings) override;
  bool QueryWithArray(VDBLanguageContext* language, sWORD field, const champvar& array,
                      const VQuerySettings& settings) override;
  bool GetDistinctValues(VDBLanguageContext* language, sWORD field, champvar& values, champvar* counts,
                         const vkit::VString* attributePath = nullptr) override;
  bool GetDistinctAttributePaths(sWORD field, champvar& paths) override;
  bool QuerySingle(sWORD field, const vkit::VValueSingle& value, bool inSelection, vkit::VValueSingle** outFound,
                   sLONG* outRecord) override;

  // A new context of a subtable of this table (one reference for the caller, which the base
  // context keeps); it is told each change of this context's current record.
  VDBTableContext_dbq7_SubTable* CreateSubTableContext(VDBQ7TableProxy* subProxy, sWORD field);
  void ForgetSubTable(VDBTableContext_dbq7_SubTable* subTable);

  // Formulas: queries and their application to the selection (VDBTableContext_dbq7_Formulas.cpp).
  bool QueryByFormula(VDBLanguageContext* language, FormulaHandle formula, sLONG count, const champvar* params,
                      const VQuerySettings& settings) override;
  bool ApplyFormula(VDBLanguageContext* language, FormulaHandle formula) override;
  // Selections related through relations (VDBTableContext_dbq7_RelatedSelections.cpp).
  bool RelateOneSelection(VDBLanguageContext* language, sWORD manyTable, const VQuerySettings& settings) override;
  bool RelateManySelection(VDBLanguageContext* language, sWORD field, VDBQ7TableProxy* oneTable,
                           const VQuerySettings& settings) override;

  // The selection to and from JSON (VDBTableContext_dbq7_JSON.cpp).
  bool SelectionToJSON(VDBLanguageContext* language, vkit::VJSONObject* templateObject, vkit::VString& out) override;
  bool JSONToSelection(VDBLanguageContext* language, const vkit::VString& text) override;
  // Stores the object's properties into the fields of the same names of the current
  // record: a toolbox error code, 0 when every property was stored or skipped.
  vkit::VError JSONObjectToCurrentRecord(const vkit::VJSONObject* object, VDBLanguageContext* language);

 private:
  // The distinct values at an attribute path of an object field into the array.
  bool _GetDistinctAttributeValues(sWORD field, const vkit::VString& attributePath, champvar& values);
  // The message of the progress of the JSON conversions: the table's name.
  vkit::VString _ProgressTitle() const;
  // Runs an engine query under the settings; false when the engine reported an error.
  bool _Query(vkit::CDBQ7Query* query, const VQuerySettings& settings, vkit::CDBQ7QueryResult** outResult);
  // The result combined with the current selection as the scope says (a new reference or none).
  vkit::CDBQ7QueryResult* _TransformDBQ7Result(const VQuerySettings& settings, vkit::CDBQ7QueryResult* result);
  // Sends the result where the settings say; none installs an empty answer. True on success.
  bool _InstallQueryResult(VDBLanguageContext* language, const VQuerySettings& settings,
                           vkit::CDBQ7QueryResult* result);

  void _SetCurrentRecord(int64_t position, vkit::CDBQ7Record* record) override;
  // A query result (one reference) made of a selection found elsewhere (may be null: an
  // empty answer), with its set of records and the records that could not be locked.
  static vkit::CDBQ7QueryResult* _ResultOfSelection(vkit::CDBQ7Selection* selection, vkit::CDBQ7Set* locked);
  // A selection related to the selection of another table, installed; false when the
  // engine failed.
  bool _InstallRelatedSelection(VDBLanguageContext* language, const VQuerySettings& settings,
                                vkit::CDBQ7Selection* selection, bool related);
  // A formula evaluated for each record of the search domain; the answer installed.
  bool _QueryRecordByRecord(VDBLanguageContext* language, FormulaHandle formula, sLONG count, const champvar* params,
                            const VQuerySettings& settings);

  // Every load goes through here (see the load modes).
  bool _GotoRecord(vkit::CDBQ7Record* given, int64_t recordID, int64_t position, uint32_t mode);
  bool _GotoFirstSelectedRecord(vkit::CDBQ7Record* first, uint32_t mode);
  bool _BuildSingleRecordSelection(sLONG recordNumber);
  void _InstallSelection(vkit::CDBQ7Selection* selection);
  // The records an operation could not change become the process set "LockedSet".
  void _SetLockedSet(VDBLanguageContext* language, vkit::CDBQ7Set* set);
  // reusable: an engine record only this context holds, which may become the new one.
  vkit::CDBQ7Record* _TakeReservedOrNewRecord(vkit::CDBQ7Record* reusable = nullptr);

  vkit::VRefPtr<vkit::CDBQ7Selection> fSelection;  // none differs from an empty one
  vkit::VRefPtr<vkit::CDBQ7Record> fReserved;      // made to read the next sequence number
  bool fReadOnly = false;
  mutable uint32_t fEngineSelectionStamp = 0;
  mutable uint32_t fSelectionStamp = 0;
  std::vector<VDBTableContext_dbq7_SubTable*> fSubTables;  // not retained: each removes itself
};

}  // namespace q7
