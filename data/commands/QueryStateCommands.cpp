#include "data/commands/QueryStateCommands.h"

#include "data/commands/CommandContexts.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "data/language/VQuerySettings.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

using namespace vkit;

namespace {

}  // namespace

void do_NoDefaultTable(runtimeq7Link* link) {
  if (VDBLanguageContext* language = GetLinkContext(link)) language->SetDefaultTable(0);
}

void do_currentdeffile(runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  const sWORD table = language ? language->GetDefaultTable() : 0;
  returnTablePointer(link, table != 0 ? GetCritHandle(table) : nullptr);
}

void do_SetQueryLimit(runtimeq7Link* link) {
  const sLONG limit = GetLongParam(link, 1);
  // A negative limit keeps everything, as 0 does.
  if (VDBBaseContext* base = BaseContextOf(link)) {
    base->GetQuerySettings().SetLimit(limit > 0 ? uint32_t(limit) : 0);
    base->GetQuerySettings().IncreaseChangeStamp();
  }
}

void do_GetQueryLimit(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  const uint32_t limit = base ? base->GetQuerySettings().GetLimit() : 0;
  returnLong(link, sLONG(limit));
}

void do_SetQueryAndLock(runtimeq7Link* link) {
  const bool lock = GetBoolParam(link, 1);
  if (VDBBaseContext* base = BaseContextOf(link)) {
    base->GetQuerySettings().SetQueryAndLock(lock);
    base->GetQuerySettings().IncreaseChangeStamp();
  }
}

void do_SetQueryDestination(runtimeq7Link* link) {
  const sLONG kind = GetLongParam(link, 1);
  if (kind < kQueryToCurrentSelection || kind > kQueryToVariable) {
    zsyntax(48, link);
    return;
  }
  VDBBaseContext* base = BaseContextOf(link);
  if (!base) return;
  VQuerySettings& settings = base->GetQuerySettings();
  VString name;
  switch (kind) {
    case kQueryToCurrentSelection: settings.SetContainerCurrentSelection(); break;
    case kQueryToSet:
      if (GetStringParam(link, 2, name)) settings.SetContainerSet(name);
      break;
    case kQueryToNamedSelection:
      if (GetStringParam(link, 2, name)) settings.SetContainerSelection(name);
      break;
    default: {
      VRefPtr<VQ7Pointer> pointer;
      vardef variable;
      if (link->fArgumentCount == 3) {
        GetPointerParam(link, 3, pointer);
      } else if (link->fArgumentCount >= 2 && GetVariableParam(link, 2, variable, false)) {
        VDBLanguageContext* language = GetLinkContext(link);
        pointer = AdoptRef(language ? language->CreateVariablePointer(variable.fScope, variable.fName, variable.fIndex,
                                                                      variable.fIndex2)
                                    : nullptr);
      }
      if (!pointer) {
        zsyntax(30, link);
        return;
      }
      settings.SetContainerVariable(pointer.Get());
    }
  }
}

void do_GetQueryDestination(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  if (!base) return;
  VQ7Pointer* pointer = nullptr;
  VString name;
  const uint8_t kind = base->GetQuerySettings().GetDestination(&pointer, &name);
  SetLongParam(link, 1, kind);
  SetStringParam(link, 2, name);
  SetPointerParam(link, 3, pointer);  // none: a nil pointer
}

void do_TriggerAction(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  returnLong(link, base ? base->GetCurrentTriggerAction() : 0);
}

void do_TriggerLevel(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  returnLong(link, base ? sLONG(base->GetTriggerDepth()) : 0);
}

void do_TriggerAttributes(runtimeq7Link* link) {
  VDBBaseContext* base = BaseContextOf(link);
  const sLONG level = GetLongParam(link, 1);
  sWORD table = 0;
  uint8_t action = 0;
  sLONG record = 0;
  // A level outside the running triggers leaves the variables as they were.
  if (!base || !base->GetNthTriggerAttributes(level, &table, &action, &record)) return;
  SetLongParam(link, 2, action);
  SetLongParam(link, 3, table);
  SetLongParam(link, 4, record);
}

void do_QueryWithString(runtimeq7Link* link) {
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);  // without a table: OK 0
  VDBLanguageContext* language = GetLinkContext(link);
  VDBBaseContext* base = BaseContextOf(link);
  VString text;
  if (table == 0 || !base || !HasArgument(link, n) || !GetStringParam(link, n, text)) {
    SetOKVariable(link, false);
    return;
  }
  VQuerySettings& settings = base->GetQuerySettings();
  settings.SetScope(kQueryScopeTable);
  settings.IncreaseChangeStamp();
  VDBTableContext* context = base->GetTableContext(table, true);
  const bool ok = context && context->QueryByString(language, text, settings);
  settings.SetScope(kQueryScopeTable);
  SetOKVariable(link, ok);
}

}  // namespace q7
