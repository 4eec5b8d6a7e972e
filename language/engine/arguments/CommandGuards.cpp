#include "language/engine/arguments/CommandGuards.h"

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7Pasteboard.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "database/VQ7Database.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

namespace {

// The error naming the command of the call; thrown in the frame, or without one.
void _Forbidden(runtimeq7Link* link, sWORD number, bool inFrame) {
  vkit::VString name;
  if (const VLegacyLanguage* catalogue = VLegacyLanguage::Get()) catalogue->GetCommandName(link->fCommand, name);
  if (name.IsEmpty()) name.AppendLong(link->fCommand);
  auto* error = new VErrorQ7_generic(number);
  error->SetParameter("command_name", name);
  ThrowErrorAndRelease(inFrame ? GetLinkContext(link) : nullptr, error, true);
}

}  // namespace

bool IsModalDialogOK(runtimeq7Link* link) {
  VQ7TaskConcrete* process = VQ7TaskManager::GetCurrentTask();
  if (!process) return true;
  if (link->fFrame && link->fFrame->fOrigin == kOriginDragOver) {
    if (IQ7DragContext* drag = IQ7DragContext::GetCurrent(); drag && !drag->GetCanOpenWindowOnDragOver()) return false;
  }
  const VDBLanguageContext* context = GetLinkContext(link);
  if (process->IsDrawingRecords() || (context && context->GetEngineFormulaExecutionCount() != 0)) {
    zsyntax(kErrQ7_NoModalDialogNow, link);
    return false;
  }
  return true;
}

bool CheckForbiddenCommandFromComponent(runtimeq7Link* link) {
  const VQ7Database* database = GetLinkQ7Database(link);
  if (!database || !database->IsComponent() || database->IsUnrestrictedAccessToHostFromCommands()) return true;
  _Forbidden(link, kErrQ7_ForbiddenFromComponent, false);
  return false;
}

bool CheckForbiddenCommandFromRemote(runtimeq7Link* link) {
  bool remote = false;
  if (const VQ7Database* database = GetLinkQ7Database(link)) {
    remote = database->IsRemote();
  } else if (const VDBLanguageContext* context = GetLinkContext(link)) {
    remote = context->GetRootDatabase() && context->GetRootDatabase()->IsHostDatabaseRemote();
  }
  if (!remote) return true;
  _Forbidden(link, kErrQ7_ForbiddenFromRemote, true);
  return false;
}

void SyncThingsToForget(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (context && context->GetBaseContext()) context->SyncThingsToForget();
}

}  // namespace q7
