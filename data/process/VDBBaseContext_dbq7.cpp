#include "data/language/VDBRecord.h"
#include "data/process/VDBBaseContext_dbq7.h"

#include "data/process/VDBTableContext_dbq7_SubTable.h"

#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include "app/processes/VQ7TaskConcrete.h"
#include "data/TableProxies.h"
#include "data/process/ITriggerHost.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;

VDBBaseContext_dbq7::VDBBaseContext_dbq7(const VDBQ7TableProxyList* tables, CDBQ7BaseContext* context,
                                         ITriggerHost* triggers)
    : VDBBaseContext(tables), fContext(context), fTriggers(triggers) {}

VDBBaseContext_dbq7::~VDBBaseContext_dbq7() {
  ReleaseDependencies();
  if (fContext && fContext->GetOwner() && fContext->GetOwner()->GetLanguageContext() == fLanguage)
    fContext->GetOwner()->SetLanguageContext(nullptr);
}

void VDBBaseContext_dbq7::SetLanguageContext(VDBLanguageContext* language) {
  fLanguage = language;
  if (fContext && fContext->GetOwner()) fContext->GetOwner()->SetLanguageContext(language);
}

VDBTableContext* VDBBaseContext_dbq7::DoCreateSubTableContext(VDBQ7TableProxy* subTable) {
  VDBQ7TableProxy* master = subTable->GetMaster();
  auto* context = master ? dynamic_cast<VDBTableContext_dbq7_Table*>(GetTableContext(master, true)) : nullptr;
  return context ? context->CreateSubTableContext(subTable, master->FindSubTable(subTable)) : nullptr;
}

VDBTableContext* VDBBaseContext_dbq7::DoCreateTableContext(VDBQ7TableProxy* table) {
  VRefPtr<CDBQ7Table> engine = AdoptRef(table->RetainDBQ7Table());
  return engine ? new VDBTableContext_dbq7_Table(this, table) : nullptr;
}

bool VDBBaseContext_dbq7::StartTransaction() { return fContext && fContext->StartTransaction(0) == VE_OK; }
bool VDBBaseContext_dbq7::CommitTransaction() { return fContext && fContext->CommitTransaction() == VE_OK; }
bool VDBBaseContext_dbq7::RollBackTransaction() { return fContext && fContext->RollBackTransaction() == VE_OK; }
sLONG VDBBaseContext_dbq7::GetTransactionLevel() const { return fContext ? fContext->CurrentTransactionLevel() : 0; }
bool VDBBaseContext_dbq7::CurrentTransActive() const {
  return fContext && fContext->IsTransactionActive() && !fContext->IsTransactionPaused();
}

void VDBBaseContext_dbq7::GetCurrentRecords(std::vector<CDBQ7Record*>& out) {
  for (sWORD t = 1; t <= GetLastTableNo(GetTables()); ++t)
    if (VDBTableContext* context = GetTableContext(t, false))
      if (CDBQ7Record* r = context->GetCurrentRecord()->GetDBQ7Record()) out.push_back(r);
}

void VDBBaseContext_dbq7::PauseTransaction() {
  if (!fContext) return;
  std::vector<CDBQ7Record*> records;
  GetCurrentRecords(records);
  fContext->PauseTransaction(records);
}

void VDBBaseContext_dbq7::ResumeTransaction() {
  if (!fContext) return;
  std::vector<CDBQ7Record*> records;
  GetCurrentRecords(records);
  fContext->ResumeTransaction(records);
}

namespace {
// Ticks: sixtieths of a second, read on every replacement of a current record. The coarse
// monotonic clock (a few milliseconds fine) is fine enough for them and far cheaper to read.
uint32_t NowTicks() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return uint32_t((uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000) * 60 / 1000);
}
constexpr uint32_t kForgetDelayTicks = 61;
}  // namespace

void VDBBaseContext_dbq7::DidThingsToForget() {
  fForgetTick = NowTicks();
  fForgetPending = true;
}

void VDBBaseContext_dbq7::ExecutePeriodicActions() {
  if (!fForgetPending || NowTicks() - fForgetTick < kForgetDelayTicks) return;
  if (fContext) fContext->SyncThingsToForget();
  fForgetPending = false;
}

void VDBBaseContext_dbq7::Reinit() {
  fArrayToSelection.Clear();
  fSelectionToArray.Clear();
  VDBBaseContext::Reinit();
}

void VDBBaseContext_dbq7::SetForcedLinksAuto(bool manyToOne, bool oneToMany) {
  VDBBaseContext::SetForcedLinksAuto(manyToOne, oneToMany);
  if (!fContext) return;
  fContext->SetAllRelationsToAutomatic(true, manyToOne);
  fContext->SetAllRelationsToAutomatic(false, oneToMany);
}

void VDBBaseContext_dbq7::InstallCachedRecords(std::vector<CachedRelatedRecord>& records) {
  for (CachedRelatedRecord& entry : records) {
    auto* table = dynamic_cast<VDBTableContext_dbq7_Table*>(GetTableContext(sWORD(entry.fTable), true));
    if (!table || table->IsExcludedFromAutoLinkActivation()) continue;
    table->SetDBQ7Selection(entry.fSelection.Get());  // the stamp moves when it differs
    CDBQ7Record* current = table->GetCurrentDBQ7Record();
    if (entry.fRecord && current && entry.fRecord->GetID() == current->GetID() && entry.fRecord->IsReadOnly() &&
        !current->IsReadOnly()) {
      table->SetPosition(1);  // the record held for writing stays
      continue;
    }
    table->InstallRelatedRecord(entry.fRecord ? 1 : 0, entry.fRecord.Get());
  }
}

namespace {
// A method's result as the 16-bit answer of a trigger.
sWORD TriggerAnswer(const champvar& cell) {
  switch (cell.fKind) {
    case kCV_Real: return sWORD(cell.GetReal());
    case kCV_Short: return cell.GetShort();
    case kCV_Long: return sWORD(cell.GetLong());
    case kCV_Long8: return sWORD(cell.GetLong8());
    case kCV_Boolean: return cell.GetBool() ? 1 : 0;
    default: return 0;
  }
}
}  // namespace

sWORD VDBBaseContext_dbq7::CallTrigger(VDBLanguageContext* language, VDBRecord* record, uint8_t action) {
  VDBTableContext* table = record ? record->GetTableContext() : nullptr;
  VDBQ7TableProxy* proxy = table ? table->GetTable() : nullptr;
  if (!proxy || !fTriggers || !fTriggers->IsTriggerDefined(proxy, action) || !proxy->AreTriggersActive() ||
      !fTriggers->AreAllTriggersEnabled())
    return 0;
  PushTrigger({record->GetRecordNumber(), action, table->GetTableNumber()});
  table->PushCurrentRecordInternally();
  table->SetCurrentRecord(record);
  const uint16_t stamp = table->GetCurrentRecordStamp();
  champvar result{};
  result.fKind = kCV_Undefined;
  const sLONG code = fTriggers->ExecuteTrigger(language, proxy, action, result);
  sWORD answer = code == 0 ? TriggerAnswer(result) : sWORD(code);
  if (table->GetCurrentRecordStamp() != stamp && answer == 0)
    procerr4(language, 0, kErrQ7_TriggerChangedRecord, table->GetTableNumber(), record->GetRecordNumber());
  table->PullCurrentRecordInternally();
  if (language) language->HideDebugWindow();
  PopTrigger();
  return answer;
}

void VDBBaseContext_dbq7::UpdateDBQ7BaseContextExtraData(CDBQ7BaseContext* context, VQ7TaskConcrete* task,
                                                         bool onlyIfMissing) {
  CDBQ7Context* owner = context ? context->GetOwner() : nullptr;
  if (!owner || !task) return;
  if (onlyIfMissing && !owner->GetExtraData().empty()) return;
  std::vector<std::pair<VString, VString>> data;
  auto add = [&](const VString& key, const std::string& value) { data.emplace_back(key, VString(value.c_str())); };
  add(DBQ7BagKeys::task_id.GetName(), std::to_string(task->GetProcessNumber()));
  if (const passwd* user = getpwuid(geteuid())) add(DBQ7BagKeys::user_name.GetName(), user->pw_name);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) add(DBQ7BagKeys::host_name.GetName(), host);
  add(DBQ7BagKeys::task_name.GetName(), task->GetTask() ? task->GetTask()->GetName().ToUTF8() : std::string());
  add(DBQ7BagKeys::is_remote_context.GetName(), "false");
  owner->SetExtraData(std::move(data));
}

}  // namespace q7
