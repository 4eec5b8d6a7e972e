// A process's data state in one database: its table contexts (one per table, made on first
// use and kept for the life of the process), the stack of triggers it is running, which
// tables it holds read-only (streamed to a server as a bit block), the tables excluded
// from automatic relation activation, and its transactions. VDBBaseContext_dbq7
// (data/process) works over an engine base context.
#pragma once

#include <unordered_map>
#include <map>
#include <vector>

#include "data/language/VDBTableContext.h"
#include "data/language/VQuerySettings.h"
#include "platform/bedrock/errors/VError.h"

namespace vkit {
class VStream;
}

namespace q7 {

class VDBQ7TableProxyList;

// One trigger being run: which record, which event, which table.
struct VTriggerEntry {
  sLONG fRecordNumber;
  uint8_t fAction;
  sWORD fTable;
};

class VDBBaseContext : public vkit::VRefCountedObject {
 public:
  // tables: the database's proxies (they outlive the context).
  explicit VDBBaseContext(const VDBQ7TableProxyList* tables) : fTables(tables) {}
  ~VDBBaseContext() override;

  const VDBQ7TableProxyList* GetTables() const { return fTables; }

  // --- table contexts
  // The context of a table (borrowed): made when missing and create is true; a table the
  // engine cannot reach gets a null context. Null for a null proxy, or not made yet.
  VDBTableContext* GetTableContext(VDBQ7TableProxy* table, bool create);
  VDBTableContext* GetTableContext(sWORD tableNumber, bool create);
  VDBTableContext* RetainTableContext(VDBQ7TableProxy* table);
  virtual void PopAllRecords();

  // --- transactions
  virtual bool StartTransaction() = 0;
  virtual bool CommitTransaction() = 0;
  virtual bool RollBackTransaction() = 0;
  virtual sLONG GetTransactionLevel() const = 0;
  bool InTransaction() const { return GetTransactionLevel() != 0; }
  virtual void PauseTransaction() = 0;
  virtual void ResumeTransaction() = 0;
  virtual bool CurrentTransActive() const = 0;

  virtual vkit::CDBQ7BaseContext* GetDBQ7BaseContext() const = 0;
  // What the process does from time to time (the engine forgets what it no longer needs).
  virtual void ExecutePeriodicActions() {}
  virtual void SetForcedLinksAuto(bool manyToOne, bool oneToMany) {
    fForcedManyToOne = manyToOne;
    fForcedOneToMany = oneToMany;
  }
  bool IsForcedManyToOne() const { return fForcedManyToOne; }
  bool IsForcedOneToMany() const { return fForcedOneToMany; }
  // Whether query formulas comparing fields of two tables become joins: 0 follows the
  // database setting (on until settings are read), 1 never, 2 always.
  void SetAutoJoinOverride(uint8_t value) { fAutoJoinOverride = value; }
  bool ShouldAutoJoinInQueryFormula() const { return fAutoJoinOverride == 0 ? kQueryFormulaUsesJoins : fAutoJoinOverride == 2; }
  static constexpr bool kQueryFormulaUsesJoins = true;

  // --- read-only states
  void SetAllTablesReadOnly(bool readOnly);
  // Told by a table context whenever its read-only state changes.
  void DidSetTableReadOnly(sWORD tableNumber, bool readOnly) { ++fReadOnlyStamp; }
  // One byte per table of the database: 1 writable, 0 read-only, 255 excluded from
  // automatic relations; empty while an engine-evaluated expression runs.
  vkit::VError FillTableReadOnlyStates(std::vector<uint8_t>& outStates) const;
  // A 32-bit byte count, then one bit per table (least significant first) set when the
  // table is read-only.
  vkit::VError StreamTableReadOnlyStates(vkit::VStream* stream);
  // The block when the states changed since last streamed, else only a count of 0.
  bool StreamTableReadOnlyStatesIfNecessary(vkit::VStream* stream);

  // --- exclusion from automatic relation activation (a count per table context)
  void ExcludeTableFromAutoLinkActivation(const VDBTableContext* table) { ++fExclusions[table]; }
  void IncludeTableInAutoLinkActivation(const VDBTableContext* table);
  bool IsTableExcludedFromAutoLinkActivation(const VDBTableContext* table) const {
    return fExclusions.count(table) != 0;
  }

  // --- engine-evaluated expressions running for the process (tables are read-only then)
  void EnterExpression() { ++fExpressionDepth; }
  void LeaveExpression() { --fExpressionDepth; }
  uint32_t GetExpressionDepth() const { return fExpressionDepth; }

  // --- triggers being run, oldest first
  void PushTrigger(const VTriggerEntry& entry) { fTriggers.push_back(entry); }
  void PopTrigger() { fTriggers.pop_back(); }
  // n counts from 1 at the oldest; false outside the stack.
  bool GetNthTriggerAttributes(sLONG n, sWORD* outTable, uint8_t* outAction, sLONG* outRecord) const;
  uint8_t GetCurrentTriggerAction() const { return fTriggers.empty() ? 0 : fTriggers.back().fAction; }
  size_t GetTriggerDepth() const { return fTriggers.size(); }

  // The process's query settings: destination, limit, lock and scope of its next queries.
  VQuerySettings& GetQuerySettings() { return fQuerySettings; }

  // The process's language was reinitialised: settings back to their defaults, every table
  // context reinitialised (they stay).
  virtual void Reinit();
  // Lets every table context go (before destruction).
  void ReleaseDependencies();

 protected:
  // A new context for a table, or null when the engine cannot reach it.
  virtual VDBTableContext* DoCreateTableContext(VDBQ7TableProxy* table) = 0;
  // The context of a subtable (made by its master table's context), or none.
  virtual VDBTableContext* DoCreateSubTableContext(VDBQ7TableProxy* subTable) { return nullptr; }

 private:
  const VDBQ7TableProxyList* fTables;
  std::unordered_map<VDBQ7TableProxy*, VDBTableContext*> fTableContexts;  // one reference each
  std::vector<VTriggerEntry> fTriggers;
  VQuerySettings fQuerySettings;
  uint32_t fReadOnlyStamp = 0;
  uint32_t fStreamedReadOnlyStamp = 0;
  bool fForcedManyToOne = false;
  bool fForcedOneToMany = false;
  sLONG fHighestTable = 0;
  uint32_t fExpressionDepth = 0;
  uint8_t fAutoJoinOverride = 0;
  std::map<const VDBTableContext*, sLONG> fExclusions;
};

}  // namespace q7
