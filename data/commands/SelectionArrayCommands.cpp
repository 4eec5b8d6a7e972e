#include "data/commands/SelectionArrayCommands.h"

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBTableContext.h"
#include "data/language/VQuerySettings.h"
#include "data/process/ArrayTransfers.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr sWORD kErrSubtableFieldNotIndexed = 19;
constexpr sWORD kErrWrongArgumentKind = 59;

VDBBaseContext_dbq7* BaseOf(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  return language ? dynamic_cast<VDBBaseContext_dbq7*>(static_cast<VDBBaseContext*>(language->GetBaseContext()))
                  : nullptr;
}

VDBTableContext* ContextOf(runtimeq7Link* link, sWORD table) {
  VDBBaseContext_dbq7* base = BaseOf(link);
  return base && table > 0 ? base->GetTableContext(table, true) : nullptr;
}

bool LastIsStar(runtimeq7Link* link) {
  return link->fArgumentCount > 0 && GetSymbolParam(link, link->fArgumentCount) == kSymbolStar;
}

// A template property for a field: its name, and an object that points to it.
void AddFieldToTemplate(VJSONObject* object, VDBQ7TableProxy* table, sWORD field) {
  VString name;
  GetFieldName(table, field, name);
  VRefPtr<VQ7Pointer> pointer = AdoptRef(VQ7Pointer::CreateFieldPointer(table, field));
  VRefPtr<VJSONObject> target = pointer ? AdoptRef(pointer->CreateJSONObject()) : VRefPtr<VJSONObject>();
  if (target) object->SetProperty(name, VJSONValue(target.Get()));
}

}  // namespace

void do_arrtosel(runtimeq7Link* link) {
  VDBBaseContext_dbq7* base = BaseOf(link);
  if (!base) return;
  VArrayToSelectionSettings& settings = base->GetArrayToSelectionSettings();
  const bool deferred = LastIsStar(link);
  const sLONG last = deferred ? link->fArgumentCount - 1 : link->fArgumentCount;
  for (sLONG n = 1; n + 1 <= last; n += 2) {
    VDBQ7TableProxy* table = nullptr;
    sWORD field = 0;
    if (!GetFieldParam(link, n + 1, &table, &field, true)) continue;
    VRefPtr<VDataSource> source = AdoptRef(CreateDataSource(link, n, false));
    if (const sWORD err = settings.Add(source.Get(), table, field); err != 0) zsyntax(err, link);
  }
  if (deferred) return;
  settings.Perform(GetLinkContext(link), true, false);
  settings.Clear();
}

void do_seltoarray(runtimeq7Link* link) {
  VDBBaseContext_dbq7* base = BaseOf(link);
  if (!base) return;
  VSelectionToArraySettings& settings = base->GetSelectionToArraySettings();
  sLONG first = 0, lastPosition = -1, n = 1;
  if (link->fCommand == 368) {
    const sLONG start = GetLongParam(link, 1), end = GetLongParam(link, 2);
    first = start > 0 ? start - 1 : 0;
    lastPosition = end - 1;
    if (lastPosition < first) lastPosition = first;
    n = 3;
  }
  const bool deferred = link->fCommand == 260 && LastIsStar(link);
  const sLONG last = deferred ? link->fArgumentCount - 1 : link->fArgumentCount;
  bool failed = false;
  for (; n + 1 <= last && !failed; n += 2) {
    VDBQ7TableProxy* table = nullptr;
    sWORD field = 0;
    if (!GetFieldOrTableParam(link, n, &table, &field, true)) {
      failed = true;
      break;
    }
    VRefPtr<VDataSource> source = AdoptRef(CreateDataSource(link, n + 1, false));
    if (const sWORD err = settings.Add(source.Get(), table, field); err != 0) {
      zsyntax(err, link);
      failed = true;
    }
  }
  if (deferred) return;
  // The settings count positions from 1; -1 is the last.
  if (!failed) settings.Perform(GetLinkContext(link), first + 1, lastPosition < 0 ? -1 : lastPosition + 1);
  settings.Clear();
}

void do_builddistinct(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true)) return SetOKVariable(link, false);
  uint8_t kind = GetFieldKind(table, field, nullptr, true);
  if (table && table->IsSubTableProxy() && !IsFieldIndexed(table, field)) {
    zsyntax(kErrSubtableFieldNotIndexed, link);
    return SetOKVariable(link, false);
  }
  if (kind == 3 || kind == 24) kind = kCV_Unicode;
  if (kind == kCV_Blob) {
    zsyntax(kErrWrongArgumentKind, link);
    return SetOKVariable(link, false);
  }
  uint8_t arrayKind = kind;
  champvar* values = GetArrayArgumentStorage(link, 2);
  if (!values || !GuessBestArrayKind(arrayKind, 0) ||
      !ResizeArrayForKindAndReport(*values, link, 0, arrayKind, 0, true))
    return SetOKVariable(link, false);
  champvar* counts = nullptr;
  if (HasArgument(link, 3)) {
    counts = GetArrayArgumentStorage(link, 3);
    if (!counts || !ResizeArrayForKindAndReport(*counts, link, 0, kCV_ArrayLong, 0, true))
      return SetOKVariable(link, false);
  }
  VDBTableContext* context = ContextOf(link, table ? table->GetTableNo() : 0);
  SetOKVariable(link, context && context->GetDistinctValues(GetLinkContext(link), field, *values, counts));
}

void do_scanindex(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true)) return SetOKVariable(link, false);
  const sLONG count = GetLongParam(link, 2);
  const bool ascending = GetSymbolParam(link, 3) != kSymbolLess;
  VQuerySettings settings;
  settings.SetLimit(count > 0 ? uint32_t(count) : 0);
  settings.IncreaseChangeStamp();
  VDBTableContext* context = ContextOf(link, table ? table->GetTableNo() : 0);
  SetOKVariable(link, context && context->ScanIndex(GetLinkContext(link), field, ascending, settings));
}

void do_checkindex(runtimeq7Link*) {}

void do_SelectionToJSON(runtimeq7Link* link) {
  sWORD table = 0;
  if (!GetTableParam(link, 1, &table, true)) {
    SetOKVariable(link, false);
    return returnString(link, VString());
  }
  VDBQ7TableProxy* proxy = GetCritHandle(table);
  VRefPtr<VJSONObject> templateObject;
  bool run = true;
  if (link->fArgumentCount == 2 && GetParamKind(link, 2) == kCV_Object) {
    templateObject = AdoptRef(RetainJSONObjectParam(link, 2));
    run = bool(templateObject);
  } else if (link->fArgumentCount == 1) {
    templateObject = AdoptRef(new VJSONObject());
    for (VFieldIterator it(proxy); it; ++it) {
      switch (GetFieldKind(proxy, it.GetField())) {
        case 0: case 1: case 2: case 4: case 6: case 8: case 9: case 11: case 24: case 25: case 33: case 35: case 38:
          AddFieldToTemplate(templateObject.Get(), proxy, it.GetField());
          break;
        default:
          break;
      }
    }
  } else {
    templateObject = AdoptRef(new VJSONObject());
    for (sLONG n = 2; n <= link->fArgumentCount; ++n) {
      VDBQ7TableProxy* fieldTable = nullptr;
      sWORD field = 0;
      run = GetFieldParam(link, n, &fieldTable, &field, false) && !IsFieldSubTable(fieldTable, field);
      if (run) AddFieldToTemplate(templateObject.Get(), fieldTable, field);
    }
  }
  VString text;
  VDBTableContext* context = run ? ContextOf(link, table) : nullptr;
  const bool ok = context && context->SelectionToJSON(GetLinkContext(link), templateObject.Get(), text);
  returnString(link, ok ? text : VString());
  SetOKVariable(link, ok);
}

void do_JSONToSelection(runtimeq7Link* link) {
  sWORD table = 0;
  if (!GetTableParam(link, 1, &table, true)) return SetOKVariable(link, false);
  VString text;
  GetStringParam(link, 2, text);
  VDBTableContext* context = ContextOf(link, table);
  SetOKVariable(link, context && context->JSONToSelection(GetLinkContext(link), text));
}

}  // namespace q7
