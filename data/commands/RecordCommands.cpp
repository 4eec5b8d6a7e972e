#include "data/commands/RecordCommands.h"

#include <atomic>

#include "data/VDBQ7TableProxy.h"
#include "data/commands/DataCommandContexts.h"
#include "data/language/VDBRecord.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/values/cell/ValueCell.h"
#include "platform/dbq7/CDBQ7Record.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kErrStackRefused = 42;
constexpr uint8_t kOldValueSourceKind = 9;
// What the language shows as the number of a new record never saved (the engine gives it
// none, -1, as it gives no record).
constexpr sLONG kNewRecordNumber = -3;
// Lock statuses after which the holder's process number means nothing.
constexpr sLONG kLockStatusNoProcess = 5, kLockStatusNoRecord = 6;
// Modes of the table context's operations.
constexpr uint32_t kReportFailedLoad = 64;
constexpr uint32_t kSaveReducesNewRecord = 1;
constexpr uint32_t kDeleteWithoutRecord = 2;

std::atomic<UserNameFinder> sUserNameFinder{nullptr};

// The table context of the optional first table argument (else the default table); syntax
// error 5 without one. outNext receives the index of the next argument.
VDBTableContext* FirstTableContext(runtimeq7Link* link, sLONG* outNext = nullptr) {
  sWORD table = 0;
  const sLONG next = ParseFirstTableParam(link, &table, true);
  if (outNext) *outNext = next;
  return CommandTableContext(link, table);
}

// The current record of the field argument's table, with the field; none for a field
// that is not valid.
VDBRecord* FieldRecord(runtimeq7Link* link, sWORD* outField) {
  VDBQ7TableProxy* table = nullptr;
  if (!GetFieldParam(link, 1, &table, outField, true) || !table) return nullptr;
  VDBTableContext* context = CommandTableContext(link, table->GetTableNo());
  return context ? context->GetCurrentRecord() : nullptr;
}

sLONG LoadedRecordNumber(const VDBTableContext* context) {
  const sLONG number = context->GetCurrentLoadedRecordNumber();
  return number == -1 && context->IsCurrentRecordNew() ? kNewRecordNumber : number;
}

}  // namespace

void SetUserNameFinder(UserNameFinder finder) { sUserNameFinder.store(finder); }

void do_RecordsInSelection(runtimeq7Link* link) {
  VDBTableContext* context = FirstTableContext(link);
  returnLong(link, context ? context->CountSelectedRecords() : 0);
}

void do_RecordsInTable(runtimeq7Link* link) {
  VDBTableContext* context = FirstTableContext(link);
  returnLong(link, context ? context->CountRecords() : 0);
}

void do_recnum(runtimeq7Link* link) {
  VDBTableContext* context = FirstTableContext(link);
  if (!context) return returnLong(link, 0);
  switch (link->fCommand) {
    case 243: return returnLong(link, LoadedRecordNumber(context));
    case 244: return returnLong(link, context->GetSequenceNumber());
    default: return returnLong(link, context->GetCurrentSelectedRecordNumber() + 1);
  }
}

void do_TableFlags(runtimeq7Link* link) {
  VDBTableContext* context = FirstTableContext(link);
  if (!context) return returnBool(link, false);
  bool flag = false;
  switch (link->fCommand) {
    case 36: flag = context->EndSelection(); break;
    case 147: flag = LoadedRecordNumber(context) != -1 && context->IsCurrentRecordReadOnly(); break;
    case 198: flag = context->BeforeSelection(); break;
    case 314: flag = context->IsCurrentRecordModified(false); break;
    case 668: flag = LoadedRecordNumber(context) == kNewRecordNumber; break;
    default: flag = LoadedRecordNumber(context) != -1; break;
  }
  returnBool(link, flag);
}

void do_readonlystate(runtimeq7Link* link) {
  if (VDBTableContext* context = FirstTableContext(link)) returnBool(link, context->IsReadOnly());
}

void do_SetReadOnly(runtimeq7Link* link) {
  const bool readOnly = link->fCommand == 145;
  if (link->fArgumentCount >= 1 && GetSymbolParam(link, 1) == kSymbolStar) {
    if (VDBBaseContext* base = CommandBaseContext(link)) base->SetAllTablesReadOnly(readOnly);
    return;
  }
  if (VDBTableContext* context = FirstTableContext(link)) context->SetReadOnly(readOnly);
}

void do_IsFiedModified(runtimeq7Link* link) {
  sWORD field = 0;
  VDBRecord* record = FieldRecord(link, &field);
  returnBool(link, record && record->IsFieldModifiedInCycle(field));
}

void do_ancien(runtimeq7Link* link) {
  sWORD field = 0;
  VDBRecord* record = FieldRecord(link, &field);
  if (!record || !link->fResult) return;
  champvar cell;
  BuildEmptyCV(kCV_Undefined, 0, cell);
  if (record->GetFieldValue(field, true, cell) == kRecordOK) {
    VDataSource_value result(link->fResult, GetDataSourceOptions(GetLinkContext(link)));
    if (const int err = result.SetValue(cell)) ReportDataSourceError(link, err, kOldValueSourceKind);
  }
  DisposeCV(cell);
}

void do_IsFieldNull(runtimeq7Link* link) {
  sWORD field = 0;
  VDBRecord* record = FieldRecord(link, &field);
  const CDBQ7Record* engine = record ? record->GetDBQ7Record() : nullptr;
  const VValueSingle* value = engine ? engine->GetFieldValue(field) : nullptr;
  returnBool(link, value && value->IsNull());
}

void do_SetFieldToNull(runtimeq7Link* link) {
  sWORD field = 0;
  VDBRecord* record = FieldRecord(link, &field);
  CDBQ7Record* engine = record ? record->GetDBQ7Record() : nullptr;
  const bool ok = engine && engine->SetNull(field) == VE_OK;
  if (ok) record->SetFieldModifiedInCycle(field, true);
  SetOKVariable(link, ok);
}

void do_wholockedrec(runtimeq7Link* link) {
  sLONG n = 1;
  VDBTableContext* context = FirstTableContext(link, &n);
  if (!context) return;
  sLONG process = 0, user = 0;
  VString machineUser, machine, processName, userName;
  const sLONG status = context->WhoLockedCurrentRecord(&process, &user, machineUser, machine, processName);
  if (status == kLockStatusNoProcess || status == kLockStatusNoRecord) process = -1;
  if (status != 0)
    if (UserNameFinder finder = sUserNameFinder.load()) finder(user, userName);
  // The machine name is not given out.
  if (HasArgument(link, n)) SetLongParam(link, n, process);
  if (HasArgument(link, n + 1)) SetStringParam(link, n + 1, userName);
  if (HasArgument(link, n + 2)) SetStringParam(link, n + 2, machineUser);
  if (HasArgument(link, n + 3)) SetStringParam(link, n + 3, processName);
}

void do_general(runtimeq7Link* link) {
  VDBTableContext* context = FirstTableContext(link);
  if (!context) return;
  switch (link->fCommand) {
    case 47: context->AllRecords(0); break;
    case 50: context->FirstRecord(0); break;
    case 51: context->NextRecord(0); break;
    case 52:
      if (const sLONG position = context->GetCurrentSelectedRecordNumber(); position >= 0) {
        context->UnloadCurrentRecord(true);
        context->GotoSelectedRecord(position, 0);
      }
      break;
    case 53: context->SaveCurrentRecord(kSaveReducesNewRecord); break;
    case 58: context->DeleteCurrentRecord(LoadedRecordNumber(context) != -1 ? 0 : kDeleteWithoutRecord); break;
    case 66: context->DeleteSelectedRecords(GetLinkContext(link)); break;
    case 68: context->CreateRecord(0); break;
    case 110: context->PreviousRecord(0); break;
    case 176:
      if (!context->PushRecord()) zsyntax(kErrStackRefused, link);
      break;
    case 177: context->PullRecord(); break;
    case 189: context->OneRecordSelect(); break;
    case 200: context->LastRecord(0); break;
    // The engine keeps nothing for a process's context beyond its records, which the
    // unload lets go.
    case 212: context->UnloadCurrentRecord(true); break;
    case 225: context->DetachCurrentRecord(); break;
    default: break;
  }
}

void do_gotorec(runtimeq7Link* link) {
  sLONG n = 1;
  VDBTableContext* context = FirstTableContext(link, &n);
  if (!context) return;
  const sLONG number = GetLongParam(link, n);
  if (link->fCommand == 242) {
    context->GotoRecord(number, kReportFailedLoad);
    context->OneRecordSelect();
    return;
  }
  if (number == 0) context->UnloadCurrentRecord(false);
  else if (number >= 1 && number <= context->CountSelectedRecords()) context->GotoSelectedRecord(number - 1, 0);
}

}  // namespace q7
