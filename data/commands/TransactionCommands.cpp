#include "data/commands/TransactionCommands.h"

#include <vector>

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "data/commands/DataCommandContexts.h"
#include "database/VQ7Database.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/CDBQ7Index.h"

namespace q7 {

using namespace vkit;

namespace {

// The language's index types: 0 stands for the default type 7, -1 for a keyword index.
constexpr sLONG kDefaultIndexType = 7, kKeywordIndexType = -1;
// The engine's index kinds: every ordinary type is a sorted index of its SQL table, the
// keyword index one of its own.
constexpr sLONG kEngineOrdinaryIndex = 1, kEngineKeywordIndex = 3;

bool NestedTransactionsAllowed(const runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  ILanguageDatabase* database = language && language->GetRoot() ? language->GetRoot()->GetLanguageDatabase() : nullptr;
  const VQ7Database* q7 = database ? database->GetQ7Database() : nullptr;
  return q7 && q7->AreMultiLevelTransactionsAllowed();
}

CDBQ7Base* RunningBase() {
  const VDBQ7TableProxyList* tables = GetApplicationTables();
  return tables ? tables->GetBase() : nullptr;
}

// The table and field a field pointer designates, with an engine field; none otherwise.
bool ResolveEngineField(const VQ7Pointer* pointer, sLONG* outTable, sLONG* outField) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!pointer || pointer->IsVariable() || !pointer->ResolveFieldPointer(&table, &field) || !table || field < 1)
    return false;
  const critere* entry = table->GetEntry(field);
  if (!entry || !entry->fField) return false;
  *outTable = entry->fField->GetOwner()->GetNum();
  *outField = entry->fField->GetNum();
  return true;
}

VError CreateEngineIndex(CDBQ7Base* base, sLONG table, const std::vector<sLONG>& fields, sLONG type, bool unique,
                         const VString& name) {
  DBQ7IndexDef def;
  def.fName = name;
  def.fKind = type == kKeywordIndexType ? kEngineKeywordIndex : kEngineOrdinaryIndex;
  def.fUnique = unique;
  def.fTable = table;
  def.fFields = fields;
  return base->CreateIndex(def);
}

// Deletes the field's index of the engine kind; true when there was one and it went.
bool DropFieldIndex(CDBQ7Base* base, sLONG table, sLONG field, sLONG kind) {
  bool dropped = false;
  std::vector<sLONG> numbers;
  base->GetFieldIndexNumbers(table, field, kind, numbers);
  for (sLONG number : numbers) dropped = base->DropIndex(number) == VE_OK || dropped;
  return dropped;
}

}  // namespace

void do_StartTransaction(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  if (!base || (base->InTransaction() && !NestedTransactionsAllowed(link))) return;
  base->StartTransaction();
}

void do_CommitTransaction(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  if (!base || !base->InTransaction()) return SetOKVariable(link, true);
  if (NestedTransactionsAllowed(link)) return SetOKVariable(link, base->CommitTransaction());
  while (base->InTransaction())
    if (!base->CommitTransaction()) return SetOKVariable(link, false);
  SetOKVariable(link, true);
}

void do_RollBackTransaction(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  if (!base || !base->InTransaction()) return;
  // No form window edits records here: nothing to close in a list subform first.
  if (NestedTransactionsAllowed(link)) {
    base->RollBackTransaction();
    return;
  }
  while (base->InTransaction() && base->RollBackTransaction()) {
  }
}

void do_InTransaction(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  returnBool(link, base && base->InTransaction());
}

void do_PauseTransaction(runtimeq7Link* link) {
  if (VDBBaseContext* base = CommandBaseContext(link)) base->PauseTransaction();
}

void do_ResumeTransaction(runtimeq7Link* link) {
  if (VDBBaseContext* base = CommandBaseContext(link)) base->ResumeTransaction();
}

void do_CurrentTransActive(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  returnBool(link, base && base->CurrentTransActive());
}

void do_TransactionLevel(runtimeq7Link* link) {
  VDBBaseContext* base = CommandBaseContext(link);
  returnLong(link, base ? base->GetTransactionLevel() : 0);
}

void do_TruncateTable(runtimeq7Link* link) {
  sWORD table = 0;
  ParseFirstTableParam(link, &table, true);
  VDBTableContext* context = CommandTableContext(link, table);
  SetOKVariable(link, context && context->Truncate());
}

void do_setindex(runtimeq7Link* link) {
  VDBQ7TableProxy* proxy = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &proxy, &field, true) || !proxy) return SetOKVariable(link, false);
  bool create = true;
  sLONG type = kDefaultIndexType;
  if (GetParamKind(link, 2) == kCV_Boolean) {
    create = GetBoolParam(link, 2);
  } else {
    type = GetLongParam(link, 2);
    if (type == 0) type = kDefaultIndexType;
    else if (type < kKeywordIndexType) return SetOKVariable(link, false);
  }
  // The engine builds an index before it answers: waited for or not, the command returns
  // once it is there.
  CDBQ7Base* base = RunningBase();
  const critere* entry = proxy->GetEntry(field);
  if (!base || !entry || !entry->fField) return SetOKVariable(link, false);
  const sLONG table = entry->fField->GetOwner()->GetNum(), number = entry->fField->GetNum();
  if (!create) return SetOKVariable(link, DropFieldIndex(base, table, number, kEngineOrdinaryIndex));
  const bool unique = type != kKeywordIndexType && IsFieldUnique(proxy, field);
  SetOKVariable(link, CreateEngineIndex(base, table, {number}, type, unique, VString()) == VE_OK);
}

void do_CreateIndex(runtimeq7Link* link) {
  sWORD tableNumber = 0;
  if (!GetTableParam(link, 1, &tableNumber, true)) return SetOKVariable(link, false);
  CDBQ7Base* base = RunningBase();
  const champvar* array = GetArrayArgumentStorage(link, 2);
  if (!base || !GetCritHandle(tableNumber) || !array || !CompatibleKindAndReport(link, *array, kCV_Pointer))
    return SetOKVariable(link, false);
  const sLONG type = GetLongParam(link, 3);
  VString name;
  GetStringParam(link, 4, name);
  const sLONG count = array->GetCount();
  if ((type == kKeywordIndexType && count != 1) || type < kKeywordIndexType || count < 1)
    return SetOKVariable(link, false);
  sLONG table = 0;
  std::vector<sLONG> fields;
  for (sLONG i = 1; i <= count; ++i) {
    champvar cell;
    bool owned = false;
    const VQ7Pointer* pointer = nullptr;
    if (GetArrayCVElem(*array, i, -1, cell, owned) == 0 && cell.GetKind() == kCV_Pointer)
      pointer = static_cast<const VQ7Pointer*>(cell.GetPointer());
    sLONG t = 0, f = 0;
    const bool resolved = ResolveEngineField(pointer, &t, &f) && (table == 0 || t == table);
    if (owned) DisposeCV(cell);
    if (!resolved) return SetOKVariable(link, false);
    table = t;
    fields.push_back(f);
  }
  SetOKVariable(link, CreateEngineIndex(base, table, fields, type == 0 ? kDefaultIndexType : type, false, name) == VE_OK);
}

void do_DropIndex(runtimeq7Link* link) {
  CDBQ7Base* base = RunningBase();
  if (!base) return SetOKVariable(link, false);
  const uint8_t kind = GetParamKind(link, 1);
  if (kind == kCV_Text || kind == kCV_String || kind == kCV_Unicode) {
    VString name;
    GetStringParam(link, 1, name);
    return SetOKVariable(link, !name.IsEmpty() && base->DropIndex(name) == VE_OK);
  }
  VRefPtr<VQ7Pointer> pointer;
  GetPointerParam(link, 1, pointer);
  sLONG table = 0, field = 0;
  if (!ResolveEngineField(pointer.Get(), &table, &field)) return SetOKVariable(link, false);
  // Both the standard and the keyword index of the field go.
  // Both the standard and the keyword index of the field go; a field without a keyword
  // index has nothing more to drop.
  if (!DropFieldIndex(base, table, field, kEngineOrdinaryIndex)) return SetOKVariable(link, false);
  DropFieldIndex(base, table, field, kEngineKeywordIndex);
  SetOKVariable(link, true);
}

}  // namespace q7
