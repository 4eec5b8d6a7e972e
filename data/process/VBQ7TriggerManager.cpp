#include "data/process/VBQ7TriggerManager.h"

#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "data/TableProxies.h"
#include "data/process/ITriggerHost.h"
#include "data/language/VDBRecord.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

bool VBQ7TriggerManager::IsTriggerExisting(DBQ7_TriggerType type, sLONG tableNumber) {
  VDBQ7TableProxy* proxy = GetCritHandle(fTables, sWORD(tableNumber));
  if (!proxy || !proxy->AreTriggersActive() || !fHost || !fHost->AreAllTriggersEnabled()) return false;
  switch (type) {
    case DBQ7_SaveNewRecord: return proxy->HasTriggerOnSavingNew();
    case DBQ7_SaveExistingRecord: return proxy->HasTriggerOnSavingExisting();
    case DBQ7_DeleteRecord: return proxy->HasTriggerOnDeleting();
    default: return false;
  }
}

VError VBQ7TriggerManager::CallTrigger(DBQ7_TriggerType type, CDBQ7Record* record, CDBQ7BaseContext* context) {
  auto* language = context && context->GetOwner()
                       ? static_cast<VDBLanguageContext*>(context->GetOwner()->GetLanguageContext())
                       : nullptr;
  VQ7TaskConcrete* task = GetCurrentQ7Task();
  if (language && !(task && task->IsPreemptive())) return CallTriggerInCurrentTask(language, type, record, context);
  // Only web processes could run it here, and there are none yet: refusing keeps the
  // table's rules from being skipped.
  VString table;
  if (record && record->GetTable()) table = record->GetTable()->GetName();
  return ThrowError(VE_Q7_TRIGGER_WITHOUT_PROCESS, table);
}

VError VBQ7TriggerManager::CallTriggerInCurrentTask(VDBLanguageContext* language, DBQ7_TriggerType type,
                                                    CDBQ7Record* record, CDBQ7BaseContext* context) {
  auto* base = language ? dynamic_cast<VDBBaseContext_dbq7*>(static_cast<VDBBaseContext*>(language->GetBaseContext()))
                        : nullptr;
  if (!base || base->GetDBQ7BaseContext() != context || !record) return ThrowError(VKIT_ERROR(3));
  const uint8_t action = type >= 1 && type <= 3 ? uint8_t(type) : 0;
  VDBQ7TableProxy* proxy = GetCritHandle(base->GetTables(), sWORD(record->GetTable()->GetNum()));
  VDBTableContext* table = base->GetTableContext(proxy, true);
  if (!table) return ThrowError(VKIT_ERROR(3));
  VRefPtr<VDBRecord> wrapped = AdoptRef<VDBRecord>(new VDBRecord_dbq7(table, record));
  const sWORD result = base->CallTrigger(language, wrapped.Get(), action);
  if (result == 0) return VE_OK;
  ThrowErrorAndReleaseNoDisplay(new VErrorQ7_generic(result));
  return MakeErrorQ7(result);
}

void VBQ7TriggerManager::Install(CDBQ7Base* base, const VDBQ7TableProxyList* tables, ITriggerHost* host) {
  if (!base) return;
  DBQ7TriggerManager* previous = base->SetTriggerManager(host ? new VBQ7TriggerManager(base, tables, host) : nullptr);
  delete dynamic_cast<VBQ7TriggerManager*>(previous);
}

}  // namespace q7
