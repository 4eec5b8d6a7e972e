#include "database/application/FirstProcess.h"

#include "data/process/VDBBaseContext_dbq7.h"
#include "database/application/VQ7Database_application_impl.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "platform/dbq7/CDBQ7Context.h"

namespace q7 {

using namespace vkit;

const char* DatabaseMethodName(sWORD index) {
  static const char* const kNames[16] = {
      "onStartup",         "onServerStartup",      "onExit",          "onServerShutdown",
      "onServerOpenConnection", "onWebConnection", "onServerCloseConnection", "onWebAuthentication",
      "onBackupStartup",   "onBackupShutdown",     "onDrop",          "onSqlAuthentication",
      "onWebSessionSuspend", "onSystemEvent",      "onHostDatabaseEvent", "onRESTAuthentication"};
  return index >= 1 && index <= 16 ? kNames[index - 1] : "";
}

VQ7FirstProcess::VQ7FirstProcess(VQ7Database_application_impl* database) : fDatabase(database) {}

VQ7FirstProcess::~VQ7FirstProcess() { End(); }

bool VQ7FirstProcess::Start() {
  End();
  if (!fDatabase) return false;
  fBase = AdoptRef(fDatabase->CreateBaseContext(fEngine));
  if (fBase) fLanguage = AdoptRef(fDatabase->CreateLanguageContext(fBase.Get(), nullptr));
  // The components' contexts live in the process's context, beside it.
  if (!fLanguage || !fLanguage->CreateComponentsLanguageContexts()) {
    End();
    return false;
  }
  return true;
}

sWORD VQ7FirstProcess::RunDatabaseMethod(sWORD index) {
  if (!fLanguage) return 0;
  fLanguage->SetError(0);
  const sLONG methodID = fDatabase->GetDatabaseMethodID(index);
  if (methodID == 0) return 0;
  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  fLanguage->PushSelfPointer();
  sWORD error = fLanguage->Execute(nullptr, nullptr, 0, 0, 0, result, methodID);
  fLanguage->PopSelfPointer();
  effcv(result[0]);
  if (error == 0) error = fLanguage->GetError();
  fLanguage->SetError(0);
  return error;
}

void VQ7FirstProcess::End() {
  if (fLanguage) fLanguage->ReleaseComponentContexts();  // the process's context holds itself among them
  if (fBase) {
    fBase->SetLanguageContext(nullptr);
    fBase->ReleaseDependencies();
  }
  fLanguage.Clear();
  fBase.Clear();
  fEngine.Clear();
}

}  // namespace q7
