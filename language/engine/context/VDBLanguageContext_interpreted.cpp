#include "language/engine/context/VDBLanguageContext_interpreted.h"

#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/IMethodInterpreter.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {

VDBLanguageContext_interpreted::VDBLanguageContext_interpreted(VDBLanguageRoot* root, VDBLanguageContext* parent,
                                                               void* baseContext)
    : VDBLanguageContext(root, parent, baseContext) {}

VDBLanguageContext_interpreted::~VDBLanguageContext_interpreted() {
  for (champvar* cell : fPool) delete cell;
}

champvar* VDBLanguageContext_interpreted::AllocateChampvar() {
  champvar* cell;
  if (fPool.empty()) {
    cell = new champvar;
  } else {
    cell = fPool.back();
    fPool.pop_back();
  }
  BuildEmptyCV(kCV_Undefined, 0, *cell);
  return cell;
}

void VDBLanguageContext_interpreted::FreeChampvar(champvar* cell) {
  if (!cell) return;
  effcv(*cell);
  if (fPool.size() < kPoolSize)
    fPool.push_back(cell);
  else
    delete cell;
}

sWORD VDBLanguageContext_interpreted::DoExecute(VQ7MethodRun& run) {
  ILanguageDatabase* language = GetRoot()->GetLanguageDatabase();
  sWORD error = kErrQ7_MethodNotFound;
  const VQ7Tokens* lines = nullptr;
  vkit::VRefCountedObject* code = language ? language->RetainMethodCode(run.fMethodID, &lines, &error) : nullptr;
  if (!code) {
    SetError(0);
    return error;
  }
  run.fCode = lines;
  sWORD r = RunMethodCode(run);
  code->Release();
  return r;
}

sWORD VDBLanguageContext_interpreted::DoExecuteFormulaInContext(VQ7MethodRun& run, FormulaHandle formula,
                                                                champvar* result) {
  IMethodInterpreter* interpreter = GetMethodInterpreter();
  run.fFrameID = GetCurrentFrameID();  // a running method's locals stay visible
  sWORD r = interpreter->ExecuteFormula(run, formula, result);
  vkit::VTask* task = vkit::VTask::GetCurrent();
  if (r != 0 && IsOnErrorCallbackEnabled() && !IsAborting() && !(task && task->IsDying()))
    (GetOwner() ? GetOwner() : this)->RunErrorMethod(r);
  return r;
}

VDBLanguageRoot_interpreted* VDBLanguageRoot_interpreted::Create(IQ7Database* database, VDBLanguageRoot* parent,
                                                                 bool unicode) {
  return new VDBLanguageRoot_interpreted(database, parent, unicode);
}

VDBLanguageContext* VDBLanguageRoot_interpreted::DoCreateContext(void* baseContext, VDBLanguageContext* parent) {
  return new VDBLanguageContext_interpreted(this, parent, baseContext);
}

}  // namespace q7
