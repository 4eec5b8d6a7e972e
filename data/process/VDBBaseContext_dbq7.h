// The base context over one engine base context: transactions are the engine's (nested
// ones are savepoints), table contexts are engine table contexts, and the process's
// language context is known so that triggers, errors and "LockedSet" reach it.
#pragma once

#include "data/language/VDBBaseContext.h"
#include "data/process/ArrayTransfers.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/DBQ7CachedRelatedRecord.h"

namespace q7 {

class ITriggerHost;
class VQ7TaskConcrete;
class VDBRecord;

class VDBBaseContext_dbq7 : public VDBBaseContext {
 public:
  // Keeps a reference to the engine base context.
  VDBBaseContext_dbq7(const VDBQ7TableProxyList* tables, vkit::CDBQ7BaseContext* context, ITriggerHost* triggers = nullptr);
  ~VDBBaseContext_dbq7() override;

  bool StartTransaction() override;
  bool CommitTransaction() override;
  bool RollBackTransaction() override;
  sLONG GetTransactionLevel() const override;
  void PauseTransaction() override;
  void ResumeTransaction() override;
  bool CurrentTransActive() const override;
  vkit::CDBQ7BaseContext* GetDBQ7BaseContext() const override { return fContext.Get(); }
  void SetDBQ7BaseContext(vkit::CDBQ7BaseContext* context) { fContext.Set(context); }
  void SetForcedLinksAuto(bool manyToOne, bool oneToMany) override;
  // Records were let go: the engine is asked to forget what it kept for them at the first
  // periodic turn a second (61 ticks) later.
  void DidThingsToForget();
  bool IsForgetPending() const { return fForgetPending; }
  void ExecutePeriodicActions() override;

  // The process's language context in this database (the engine context carries it too).
  void SetLanguageContext(VDBLanguageContext* language);
  VDBLanguageContext* GetLanguageContext() const { return fLanguage; }
  ITriggerHost* GetTriggerHost() const { return fTriggers; }
  // The process's pending transfers between arrays and selections.
  VArrayToSelectionSettings& GetArrayToSelectionSettings() { return fArrayToSelection; }
  VSelectionToArraySettings& GetSelectionToArraySettings() { return fSelectionToArray; }
  void Reinit() override;
  void SetTriggerHost(ITriggerHost* triggers) { fTriggers = triggers; }

  // The engine records current in the table contexts.
  void GetCurrentRecords(std::vector<vkit::CDBQ7Record*>& out);
  // Records the engine loaded through automatic relations become current in their tables'
  // contexts (tables excluded from activation are left alone).
  void InstallCachedRecords(std::vector<vkit::CachedRelatedRecord>& records);
  // Runs the table's trigger for the record (action 1 to 3) in this process: 0 accepts.
  // A trigger that leaves another record current and accepts raises -9938.
  sWORD CallTrigger(VDBLanguageContext* language, VDBRecord* record, uint8_t action);

  // Tells the engine who works through a base context (shown to those who find one of its
  // records locked): the process's number and name, the system user and the machine.
  // With onlyIfMissing, data already given is kept.
  static void UpdateDBQ7BaseContextExtraData(vkit::CDBQ7BaseContext* context, VQ7TaskConcrete* task,
                                             bool onlyIfMissing);

 protected:
  VDBTableContext* DoCreateTableContext(VDBQ7TableProxy* table) override;
  VDBTableContext* DoCreateSubTableContext(VDBQ7TableProxy* subTable) override;

 private:
  vkit::VRefPtr<vkit::CDBQ7BaseContext> fContext;
  ITriggerHost* fTriggers;       // the database's, outlives the context
  VDBLanguageContext* fLanguage = nullptr;
  uint32_t fForgetTick = 0;
  bool fForgetPending = false;
  VArrayToSelectionSettings fArrayToSelection;
  VSelectionToArraySettings fSelectionToArray;
};

// The language error -9938: a trigger changed the current record of its table.
constexpr sWORD kErrQ7_TriggerChangedRecord = -9938;

}  // namespace q7
