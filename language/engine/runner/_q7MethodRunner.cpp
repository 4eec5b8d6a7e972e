#include "language/engine/runner/_q7MethodRunner.h"

#include <atomic>

#include "app/processes/IQ7Database.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/runner/IMethodRunnerDatabases.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

namespace {
std::atomic<IMethodRunnerDatabases*> gDatabases{nullptr};
}

IMethodRunnerDatabases* GetMethodRunnerDatabases() { return gDatabases.load(); }
void SetMethodRunnerDatabases(IMethodRunnerDatabases* databases) { gDatabases.store(databases); }

IQ7MethodInfo* _q7MethodRunner::_RetainMethod(IQ7Database* database, const vkit::VString& name) {
  ILanguageDatabase* language = database ? GetLanguageDatabase(database) : nullptr;
  return language ? language->RetainRunnableMethodInfo(name) : nullptr;
}

void _q7MethodRunner::SetDatabaseID(const vkit::VString& id) {
  fDatabaseID.reset();
  if (!id.IsEmpty()) fDatabaseID = id;
}

bool _q7MethodRunner::SetMethodName(const vkit::VString& name) {
  fDatabaseMethod = 0;
  fMethodName = name;
  fMethod = vkit::VRefPtr<IQ7MethodInfo>();
  IMethodRunnerDatabases* databases = GetMethodRunnerDatabases();
  if (!databases) return false;
  if (IQ7MethodInfo* found = _RetainMethod(databases->GetApplicationDatabase(), name)) {
    fDatabaseID.reset();
    fMethod = vkit::AdoptRef(found);
  } else if (fDatabaseID) {
    fMethod = vkit::AdoptRef(_RetainMethod(databases->GetDatabaseFromID(*fDatabaseID), name));
  } else {
    for (sLONG n = 1, count = databases->GetComponentCount(); n <= count; ++n) {
      if (IQ7MethodInfo* inComponent = _RetainMethod(databases->GetNthComponent(n), name)) {
        fMethod = vkit::AdoptRef(inComponent);
        fDatabaseID = databases->GetComponentID(n);
        break;
      }
    }
  }
  return fMethod.Get() != nullptr;
}

bool _q7MethodRunner::SetDatabaseMethod(sWORD number) {
  fDatabaseMethod = number;
  IMethodRunnerDatabases* databases = GetMethodRunnerDatabases();
  IQ7Database* application = databases ? databases->GetApplicationDatabase() : nullptr;
  return number != 0 && application && application->IsDatabaseMethodDefined(number);
}

bool _q7MethodRunner::ExecuteMethod(VLanguageParameterList& parameters) {
  IMethodRunnerDatabases* databases = GetMethodRunnerDatabases();
  if (!databases) return false;
  IQ7Database* application = databases->GetApplicationDatabase();
  if (fDatabaseMethod != 0) {
    VDBLanguageContext* context = databases->GetProcessLanguageContext(application);
    if (!application || !context) return false;
    // The database method reports its errors on the error stack only.
    vkit::StErrorContextInstaller errors(true);
    application->ExecuteDatabaseMethod(context, fDatabaseMethod, &parameters);
    return errors.GetContext()->IsEmpty();
  }
  IQ7Database* holder = fDatabaseID ? databases->GetDatabaseFromID(*fDatabaseID) : application;
  VDBLanguageContext* context = holder ? databases->GetProcessLanguageContext(holder) : nullptr;
  if (!context) return false;
  sLONG count = parameters.GetCount();
  champvar none[1] = {};
  none[0].fKind = kCV_Undefined;
  champvar* cells = count > 0 ? parameters.GetCells() : none;
  return context->ExecuteProjectMethod(fMethod.Get(), count > 0 ? count - 1 : 0, cells, nullptr, nullptr, 0, 0) == 0;
}

}  // namespace q7
