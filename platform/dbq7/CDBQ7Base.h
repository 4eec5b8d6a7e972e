// An engine base: a structure file (".Q7B", the catalogue of tables, fields, relations and
// indexes, with the structure base's own "Resources" table) and a data file (".Q7D"), each
// one SQLite database. The base owns its tables, the record locks of every context on it,
// and the journal of its data file.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Connection.h"
#include "platform/dbq7/DBQ7DefinitionBag.h"
#include "platform/dbq7/DBQ7Journal.h"

namespace vkit {

class CDBQ7Manager;
class CDBQ7Context;
class CDBQ7BaseContext;
class DBQ7TriggerManager;
class CDBQ7Index;
class CDBQ7Selection;
class VJSONArray;
class VJSONObject;
class VProgressIndicator;

class CDBQ7Base : public VRefCountedObject {
 public:
  ~CDBQ7Base() override;

  // --- catalogue
  const VUUID& GetUUID() const { return fUUID; }
  sLONG GetStructureStamp() const { return fStamp; }
  sLONG CountTables() const;
  sLONG GetMaxTableNum() const { return sLONG(fTables.size()) - 1; }
  CDBQ7Table* RetainTable(sLONG number) const;                 // null when absent
  CDBQ7Table* RetainTable(const VString& name) const;
  CDBQ7Table* RetainTableByUUID(const VUUID& id) const;
  CDBQ7Table* GetTable(sLONG number) const {
    return number >= 1 && size_t(number) < fTables.size() ? fTables[size_t(number)].Get() : nullptr;
  }
  void GetTablesStamps(std::vector<sLONG>& out) const;
  // VE_OK when the text can name a new table; 1227 not a valid name, 1095 already used.
  VError CheckTableName(const VString& name) const;
  // Adds a table (and its data table when a data file is open). Retained.
  CDBQ7Table* CreateTable(const DBQ7TableDef& def, VError* outErr = nullptr);
  VError CreateRelation(const DBQ7RelationDef& def);
  // Builds an index on one or more fields of a table (kind 1 ordinary, 3 keyword).
  VError CreateIndex(const DBQ7IndexDef& def);
  VError DropIndex(const VString& name);
  bool IsIndexed(sLONG table, sLONG field) const;
  // The same, giving the new index (retained) in outIndex.
  VError CreateIndex(const DBQ7IndexDef& def, CDBQ7Index** outIndex);
  // Indexes held by the program (retained; null when absent). A field's index is the one
  // whose only field it is.
  CDBQ7Index* RetainIndex(const VString& name) const;
  CDBQ7Index* RetainIndexByNum(sLONG number) const;
  CDBQ7Index* RetainFieldIndex(sLONG table, sLONG field) const;
  // The numbers of the indexes of that kind (1 ordinary, 3 keyword) on that one field.
  void GetFieldIndexNumbers(sLONG table, sLONG field, sLONG kind, std::vector<sLONG>& out) const;
  VError DropIndex(sLONG number);
  // True while an index is being built (from any thread, without waiting for the build).
  bool AreIndexesBeingBuilt() const;
  // The indexes being built now: [{"index", "table", "fields": [names]}], retained.
  VJSONArray* RetainIndexesBeingBuilt() const;
  // The indexes that could not be built when the data file was opened (a unique index that
  // the data refuses): [{"index", "table", "error", "message"}], retained; empty when none.
  VJSONArray* RetainIndexingWarnings() const;
  // --- primary keys (kept in the catalogue; an empty list removes the key)
  VError SetPrimaryKey(sLONG table, const std::vector<sLONG>& fields);
  std::vector<sLONG> GetPrimaryKey(sLONG table) const;
  // Fills "tables" of outResult with one object per table whose primary key is not valid:
  // {"ID": table UUID text, "name", "primaryKeyValidityState": 2 duplicates, 3 nulls,
  // 4 no key}. The progress (optional) counts tables and may interrupt (1093).
  VError CheckPrimaryKeys(CDBQ7BaseContext* context, VProgressIndicator* progress, VJSONObject* outResult);
  // --- relations over selections
  // The "one" records related to the records of a selection of a "many" table, through the
  // relation from that table to destTable (record-number order).
  CDBQ7Selection* RelateOneSelection(CDBQ7Selection* selection, sLONG destTable, CDBQ7BaseContext* context,
                                     VProgressIndicator* progress = nullptr, VError* outErr = nullptr);
  // The "many" records (of the relation starting at manyTable/manyField) related to the
  // records of a selection of the "one" table (record-number order).
  CDBQ7Selection* RelateManySelection(CDBQ7Selection* selection, sLONG manyTable, sLONG manyField,
                                      CDBQ7BaseContext* context, VProgressIndicator* progress = nullptr,
                                      VError* outErr = nullptr);
  CDBQ7Relation* RetainRelation(sLONG sourceTable, sLONG sourceField) const;
  void GetRelations(std::vector<VRefPtr<CDBQ7Relation>>& out) const;
  // The catalogue read back as a definition.
  void GetDefinition(DBQ7StructureDef& out) const;
  // Adds every table, relation and index of a definition.
  VError AddDefinition(const DBQ7StructureDef& def);
  // Creates the tables, fields, indexes and relations of a definition bag (root "base",
  // DBQ7BagKeys). The whole bag is checked first: nothing is created from a bag that does
  // not pass. A new base with no tables yet takes the bag's "uuid" as its own.
  VError CreateElements(const VValueBag& bag, const VBagLoader& loader, DBQ7DefinitionCheck* outCheck = nullptr);
  // The check alone: lists the names a definition bag gets wrong.
  static VError CheckStructureDefinition(const VValueBag& bag, DBQ7DefinitionCheck& outCheck);
  // The catalogue as a definition bag (the form CreateElements reads).
  VValueBag* RetainStructureDefinitionAsBag() const;

  // The structure base: the base whose data is the structure file's own tables ("Resources").
  CDBQ7Base* RetainStructure(VError* outErr = nullptr);

  // Extra properties of the structure and of the data file: value bags kept in their stream
  // form. Retain gives null (and VE_OK) when none were ever set; Set with null clears them.
  VValueBag* RetainExtraProperties(VError* outErr = nullptr) const;
  VError SetExtraProperties(const VValueBag* bag);
  VValueBag* RetainDataExtraProperties(VError* outErr = nullptr);
  VError SetDataExtraProperties(const VValueBag* bag);

  // --- structure changes (each moves the base's and the table's stamps; CDBQ7BaseStructure.cpp)
  // Adds a field at the table's next number (the definition's number is ignored). Retained.
  CDBQ7Field* AddField(sLONG table, const DBQ7FieldDef& def, VError* outErr = nullptr);
  // Deletes a field: its number stays empty; its values are cleared in the data file.
  VError DeleteField(sLONG table, sLONG field);
  // Gives a field another kind (and declared length); values are converted where SQLite can.
  VError ChangeFieldKind(sLONG table, sLONG field, sWORD kind, sLONG length = 0);
  VError RenameTable(sLONG table, const VString& name);
  // Extra properties of tables, fields and relations (null and VE_OK when none were set).
  VValueBag* RetainTableExtraProperties(const CDBQ7Table* table, VError* outErr = nullptr) const;
  VError SetTableExtraProperties(CDBQ7Table* table, const VValueBag* bag);
  VValueBag* RetainFieldExtraProperties(const CDBQ7Field* field, VError* outErr = nullptr) const;
  VError SetFieldExtraProperties(CDBQ7Field* field, const VValueBag* bag);
  VValueBag* RetainRelationExtraProperties(const CDBQ7Relation* relation, VError* outErr = nullptr) const;
  VError SetRelationExtraProperties(CDBQ7Relation* relation, const VValueBag* bag);
  // The relation that arrives at a field (the first one), retained; null when none.
  CDBQ7Relation* RetainRelationEndingAt(sLONG destTable, sLONG destField) const;

  // --- contexts
  CDBQ7Context* NewContext();

  // --- data file
  // mode 2: create (fails when the file exists). journalPath empty: no journal.
  VError CreateDataFile(const std::string& path, sLONG mode = 2, const std::string& journalPath = std::string());
  // flags: DBQ7_OpenNoCheck skips the integrity check, DBQ7_OpenReadOnly opens without writing.
  VError OpenDataFile(const std::string& path, sLONG flags = 0);
  VError CloseDataFile();
  bool IsDataOpen() const { return !fDataPath.empty(); }
  bool IsReadOnly() const { return fReadOnly; }
  const std::string& GetDataPath() const { return fDataPath; }
  const VUUID& GetDataUUID() const { return fDataUUID; }
  // Flushes the data file's write-ahead log into it.
  VError FlushData();

  // --- journal
  // The journal recorded in the data file (empty path when none).
  VError GetJournalInfos(std::string& outPath, VUUID& outLink);
  // Opens the data file's journal: 1287 when missing (a new one is started), 1177 not a
  // journal, 1179 another data file's journal, 1178 it holds operations the data file lacks.
  VError OpenJournal(const std::string& path, const VUUID& link, bool forWriting = true);
  // Starts a new journal at path (empty: no journal any more).
  VError SetJournalFile(const std::string& path);
  // Applies the journal's operations that the data file does not have yet.
  VError IntegrateJournal(const std::string& path);
  // Makes a new data file at path from a journal alone (a data file lost or damaged): the
  // journal's operations applied in order, the journal kept as the new file's journal.
  // The new file is removed again when a step fails.
  VError CreateDataFileFromJournal(const std::string& path, const std::string& journalPath);
  bool HasJournal() const { return fJournal && fJournal->IsOpen(); }

  // --- triggers; returns the manager installed before
  DBQ7TriggerManager* SetTriggerManager(DBQ7TriggerManager* manager);
  DBQ7TriggerManager* GetTriggerManager() const { return fTriggers; }

  VError Close();

  // --- engine side
  static CDBQ7Base* _Open(CDBQ7Manager* manager, const std::string& structurePath, bool create, bool writable,
                          const std::string& catalogPrefix, VError* outErr);
  CDBQ7Manager* GetManager() const { return fManager; }
  VError _LockRecord(sLONG table, sLONG record, CDBQ7BaseContext* context);
  void _UnlockRecord(sLONG table, sLONG record, CDBQ7BaseContext* context);
  void _UnlockRecordKey(uint64_t key);
  CDBQ7BaseContext* _WhoLocked(sLONG table, sLONG record) const;
  static uint64_t _LockKey(sLONG table, sLONG record) { return (uint64_t(uint32_t(table)) << 32) | uint32_t(record); }
  // Appends a transaction's operations to the journal and records its number in the data
  // file (on the connection whose transaction is about to commit).
  VError _JournalCommit(DBQ7Connection& conn, const std::vector<std::string>& ops, sLONG8& outPrevSize,
                        uLONG8& outPrevNumber);
  void _JournalUndo(sLONG8 prevSize, uLONG8 prevNumber);
  bool _SyncFull() const { return true; }
  void _RegisterContext(CDBQ7BaseContext* context);
  void _UnregisterContext(CDBQ7BaseContext* context);

 private:
  CDBQ7Base(CDBQ7Manager* manager) : fManager(manager) {}
  VError _CreateCatalog();
  VError _LoadCatalog();
  VError _CreateDataTable(DBQ7Connection& conn, CDBQ7Table* table);
  VError _CreateSqlIndex(DBQ7Connection& conn, sLONG number, const DBQ7IndexDef& def);
  // Builds an index at data open; a failure becomes an indexing warning.
  VError _BuildIndexAtOpen(DBQ7Connection& conn, sLONG number, const DBQ7IndexDef& def);
  VError _ApplyJournalEntry(DBQ7Connection& conn, const DBQ7Journal::Entry& entry);
  VError _ReadDataInfo(DBQ7Connection& conn, const char* key, std::string& out);
  VError _WriteDataInfo(DBQ7Connection& conn, const char* key, const std::string& value);
  VError _BumpStamp();
  VValueBag* _RetainOwnerExtra(const std::string& owner, VError* outErr) const;
  VError _SetOwnerExtra(const std::string& owner, const VValueBag* bag);
  VError _UpdateFieldRow(CDBQ7Table* table, const DBQ7FieldDef& def, sLONG stamp);
  VError _TouchTable(CDBQ7Table* table);
  std::string _Cat(const char* name) const { return "\"" + fPrefix + name + "\""; }
 public:
  // Engine side: whether an index of that number and definition is still in the catalogue.
  bool _HasIndex(sLONG number) const;
  DBQ7Connection& _DataConnection() { return fData; }
 private:

  CDBQ7Manager* fManager;
  std::string fStructurePath;
  std::string fPrefix;          // catalogue tables' prefix: "q7_" (the application's), "q7s_" (structure base)
  bool fIsStructureBase = false;
  mutable std::recursive_mutex fMutex;
  DBQ7Connection fCatalog;      // on the structure file
  VUUID fUUID;
  sLONG fStamp = 1;
  std::vector<VRefPtr<CDBQ7Table>> fTables;   // index = table number
  std::vector<VRefPtr<CDBQ7Relation>> fRelations;
  struct IndexEntry { sLONG fNumber; DBQ7IndexDef fDef; };
  std::vector<IndexEntry> fIndexes;
  // Indexes being built and the warnings of the last open, readable without fMutex.
  mutable std::mutex fBuildMutex;
  std::vector<IndexEntry> fBuilding;
  std::vector<std::pair<IndexEntry, VError>> fIndexWarnings;
  VRefPtr<CDBQ7Base> fStructureBase;

  std::string fDataPath;
  bool fReadOnly = false;
  int fDataLockFd = -1;
  DBQ7Connection fData;         // the base's own connection to the data file
  VUUID fDataUUID;
  std::unique_ptr<DBQ7Journal> fJournal;
  std::mutex fJournalMutex;

  mutable std::mutex fLockMutex;
  struct LockEntry { CDBQ7BaseContext* fOwner; sLONG fCount; };
  std::unordered_map<uint64_t, LockEntry> fLocks;
  std::vector<CDBQ7BaseContext*> fContexts;
  DBQ7TriggerManager* fTriggers = nullptr;
};

}  // namespace vkit
