// Running methods and formulas in a language context, and its component contexts.
#include <cstdlib>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/engine/context/ContextHooks.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/IMethodInterpreter.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VMethodCallSite.h"
#include "language/engine/context/VQ7CallParameters.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/StackGuard.h"
#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

namespace {

// Reports a failed call as a language error of the caller (action 63: running a method).
sWORD Report(VDBLanguageContext* context, sWORD number) {
  procerr7(context, 63, number);
  return number;
}

}  // namespace

sWORD VDBLanguageContext::ExecuteProjectMethod(IQ7MethodInfo* method, sLONG count, champvar* params,
                                               VDBQ7TableProxy* table, void* form, sWORD tableNumber, sLONG event) {
  IQ7Database* database = method ? method->GetDatabase() : nullptr;
  ILanguageDatabase* language =
      database == fRoot->GetDatabase() ? fRoot->GetLanguageDatabase() : GetLanguageDatabase(database);
  if (!method || (language && language->IsMethodRemoved(method))) return Report(this, kErrQ7_MethodNotFound);
  VDBLanguageContext* target = GetLanguageContextForDatabase(database);
  if (language && !language->IsMethodAllowed(method)) return Report(this, kErrQ7_NoRight);
  if (!target) return -1;
  if (language && language->IsExecutedOnServer(method) && database->IsHostDatabaseRemote()) {
    sWORD r = language->ExecuteMethodOnServer(method->GetMethodID(), count, params);
    return r == 0 ? 0 : Report(this, r);
  }
  if (database->HasCompiledRoot() && target->IsPreemptive() && !database->IsCompiledMethodThreadSafe(method->GetMethodID()))
    return Report(this, kErrQ7_CompiledNotThreadSafe);
  return target->Execute(table, form, tableNumber, event, count, params, method->GetMethodID());
}

sWORD VDBLanguageContext::ExecuteRunnableProjectMethod(const vkit::VString& name, sLONG count, champvar* params,
                                                       VDBQ7TableProxy* table, void* form, sWORD tableNumber,
                                                       sLONG event) {
  ILanguageDatabase* language = fRoot->GetLanguageDatabase();
  IQ7MethodInfo* method = language ? language->RetainRunnableMethodInfo(name) : nullptr;
  sWORD r = ExecuteProjectMethod(method, count, params, table, form, tableNumber, event);
  if (method) method->Release();
  return r;
}

sWORD VDBLanguageContext::ExecuteRunnableProjectMethod(const vkit::VString& name, sLONG count, champvar* params,
                                                       VMethodCallSite& site) {
  if (!_PrepareCallSite(name, site)) return ExecuteRunnableProjectMethod(name, count, params);
  VQ7MethodRun run;
  run.fContext = this;
  run.fParamCount = count;
  run.fParams = params;
  run.fMethodID = site.fMethodID;
  run.fCode = site.fCode;
  sWORD r = DoExecuteLoaded(run);
  ThrowPendingErrorsAfterRun();
  return r;
}

sWORD VDBLanguageContext::ExamineCallError(sWORD error) {
  if (error == 0 || vkit::VErrorTaskContext::GetCurrent()->GetLastContext()->IsEmpty()) return error;
  CheckErrorStack(false);
  return GetError();
}

bool VDBLanguageContext::_PrepareCallSite(const vkit::VString& name, VMethodCallSite& site) {
  if (IsCallSiteReady(site)) return true;
  ILanguageDatabase* language = fRoot->GetLanguageDatabase();
  const uint64_t stamp = language ? language->GetMethodsStamp() : 0;
  return stamp != 0 && _ResolveCallSite(language, name, stamp, site);
}

bool VDBLanguageContext::_ResolveCallSite(ILanguageDatabase* language, const vkit::VString& name, uint64_t stamp,
                                          VMethodCallSite& site) {
  site.Reset();
  IQ7MethodInfo* method = language->RetainRunnableMethodInfo(name);
  if (!method) return false;
  // Kept only when ExecuteProjectMethod would run it here with nothing to check at each
  // call: a method of this database, allowed, neither run on the server nor compiled. A
  // refusal is never kept, so that it is reported by the general way at every call.
  IQ7Database* database = method->GetDatabase();
  bool kept = false;
  if (database && database == fRoot->GetDatabase() && !language->IsMethodRemoved(method) &&
      language->IsMethodAllowed(method) && !(language->IsExecutedOnServer(method) && database->IsHostDatabaseRemote()) &&
      !database->HasCompiledRoot()) {
    const VQ7Tokens* lines = nullptr;
    sWORD error = 0;
    if (vkit::VRefCountedObject* code = language->RetainMethodCode(method->GetMethodID(), &lines, &error)) {
      site.fKeeper.Adopt(code);
      if (lines) {
        site.fCode = lines;
        site.fMethodID = method->GetMethodID();
        site.fRoot = fRoot->GetRootNumber();
        site.fStamp = stamp;
        kept = true;
      } else {
        site.fKeeper.Clear();
      }
    }
  }
  method->Release();
  return kept;
}

void VDBLanguageContext::ExecuteProjectMethod(IQ7MethodInfo* method, IQ7ParameterList* parameters, void* form) {
  // Lists of other kinds carry nothing the language can read: the method runs without
  // parameters.
  if (auto* cells = dynamic_cast<VQ7CallParameters*>(parameters)) {
    ExecuteProjectMethod(method, cells->GetParameterCount(), cells->GetCells(), nullptr, form, 0, 0);
  } else {
    VQ7CallParameters none;
    ExecuteProjectMethod(method, 0, none.GetCells(), nullptr, form, 0, 0);
  }
}

sWORD VDBLanguageContext::Execute(VDBQ7TableProxy* table, void* form, sWORD tableNumber, sLONG event, sLONG count,
                                  champvar* params, sLONG methodID) {
  VQ7MethodRun run;
  run.fContext = this;
  run.fTable = table;
  run.fForm = form;
  run.fTableNumber = sWORD(std::abs(tableNumber));
  run.fEvent = event;
  run.fParamCount = count;
  run.fParams = params;
  run.fMethodID = methodID;
  sWORD r = DoExecute(run);
  // Nearly every call ends with none pending: the test stays here, the work out of line.
  ThrowPendingErrorsAfterRun();
  return r;
}

sWORD VDBLanguageContext::RunMethodCode(VQ7MethodRun& run) {
  // Deep recursion stops before the thread's stack does.
  if (!StackGuard::CanCall(GetCallDepth())) return kErrQ7_StackFull;
  run.fFrameID = PushCallFrame(run.fMethodID);
  sWORD r = GetMethodInterpreter()->ExecuteMethod(run);
  PopCallFrame();
  return r;
}

VCodeDescriptor* VDBLanguageContext::RetainCurrentCodeDescriptor() const {
  const sLONG code = GetCurrentCodeID();
  ILanguageDatabase* language = fRoot->GetLanguageDatabase();
  return code && language ? language->RetainRunCodeDescriptor(code) : nullptr;
}

sWORD VDBLanguageContext::ExecuteFormula(FormulaHandle formula, VDBQ7TableProxy* table, void* form, sLONG event,
                                         champvar* result, sLONG count, champvar* params) {
  VQ7MethodRun run;
  run.fContext = this;
  run.fTable = table;
  run.fForm = form;
  run.fEvent = event;
  run.fParamCount = count;
  run.fParams = params;
  VDBLanguageContext* master = GetParentOwner();
  calcblock* saved = master->fCurrentFrame;
  sWORD r = DoExecuteFormulaInContext(run, formula, result);
  master->fCurrentFrame = saved;
  return r;
}

FormulaHandle VDBLanguageContext::GetCachedFormula(VDBQ7TableProxy* table, const vkit::VString& text,
                                                   vkit::VRefPtr<vkit::VRefCountedObject>& outKeeper) {
  VDBLanguageContext* master = GetParentOwner();
  // The size is read at every call, so that a change of the setting applies at once.
  sLONG size = fRoot->GetFormulaCacheSize();
  if (size <= 0) {
    delete master->fFormulaCache;
    master->fFormulaCache = nullptr;
    return nullptr;
  }
  if (master->fFormulaCache) {
    master->fFormulaCache->Resize(size_t(size));
  } else {
    FormulaCacheFactory factory = GetFormulaCacheFactory();
    if (!factory || !(master->fFormulaCache = factory(size_t(size)))) return nullptr;
  }
  return master->fFormulaCache->GetFormula(table, text, outKeeper);
}

VDBLanguageContext* VDBLanguageContext::GetLanguageContextForDatabase(IQ7Database* database) {
  if (fRoot->GetDatabase() == database) return this;
  for (auto& context : GetParentOwner()->fComponents)
    if (context && context->GetRoot()->GetDatabase() == database) return context.Get();
  return nullptr;
}

bool VDBLanguageContext::CreateComponentsLanguageContexts() {
  VDBLanguageContext* master = GetParentOwner();
  ILanguageDatabase* language = fRoot->GetLanguageDatabase();
  sLONG n = language ? language->GetComponentCount() : 0;
  master->fComponents.clear();
  master->fComponents.resize(size_t(n) + 1);
  master->fComponents[0] = vkit::VRefPtr<VDBLanguageContext>(this);
  for (sLONG i = 1; i <= n; ++i) {
    VDBLanguageContext* component = language->CreateComponentContext(i, fBaseContext, this);
    if (!component) return false;
    master->fComponents[size_t(i)] = vkit::AdoptRef(component);
  }
  std::vector<VDBLanguageContext*> list;
  for (auto& c : master->fComponents) list.push_back(c.Get());
  bool ok = true;
  for (auto& c : master->fComponents)
    if (!(ok = c->LinkComponents(fRoot->GetDatabase(), list))) break;
  return ok;
}

VDBLanguageContext* VDBLanguageContext::GetComponentContext(sLONG n) const {
  auto& list = GetParentOwner()->fComponents;
  return n >= 0 && size_t(n) < list.size() ? list[size_t(n)].Get() : nullptr;
}

}  // namespace q7
