#include "language/engine/context/VDBLanguageContext_modeinterp.h"

#include "language/engine/context/IMethodInterpreter.h"

namespace q7 {

VDBLanguageContext_modeinterp::VDBLanguageContext_modeinterp(VDBLanguageRoot* root, VDBLanguageRoot_interpreted* half,
                                                             VDBLanguageContext* parent, void* baseContext)
    : VDBLanguageContext(root, parent, baseContext) {
  // The half is made directly (not through the root's context creation), so that it gets
  // no system variables of its own: the combining context's reach it.
  fInterpreted = static_cast<VDBLanguageContext_interpreted*>(half->DoCreateContext(baseContext, parent));
  fInterpreted->SetOwner(this);
}

VDBLanguageContext_modeinterp::~VDBLanguageContext_modeinterp() { fInterpreted->Release(); }

VQ7Variables* VDBLanguageContext_modeinterp::GetVariables(uint8_t scope, uint32_t frameID) {
  return fInterpreted->GetVariables(scope, frameID);
}

VQ7Pointer* VDBLanguageContext_modeinterp::CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                                                 sLONG index2) {
  return fInterpreted->CreateVariablePointer(scope, tokenName, index1, index2);
}

sWORD VDBLanguageContext_modeinterp::DoExecute(VQ7MethodRun& run) {
  run.fContext = fInterpreted;
  return fInterpreted->DoExecute(run);
}

sWORD VDBLanguageContext_modeinterp::DoExecuteLoaded(VQ7MethodRun& run) {
  run.fContext = fInterpreted;
  return fInterpreted->DoExecuteLoaded(run);
}

sWORD VDBLanguageContext_modeinterp::DoExecuteFormulaInContext(VQ7MethodRun& run, FormulaHandle formula,
                                                               champvar* result) {
  run.fContext = fInterpreted;
  return fInterpreted->DoExecuteFormulaInContext(run, formula, result);
}

VDBLanguageRoot_modeinterp::VDBLanguageRoot_modeinterp(VDBLanguageRoot_interpreted* half, IQ7Database* database,
                                                       VDBLanguageRoot* parent, bool unicode)
    : VDBLanguageRoot(database, parent, unicode), fInterpreted(vkit::AdoptRef(half)) {
  half->SetOwnerRoot(this);
  _CreateSemaphoreList();
}

VDBLanguageRoot_modeinterp::~VDBLanguageRoot_modeinterp() = default;

VDBLanguageRoot_modeinterp* VDBLanguageRoot_modeinterp::Create(IQ7Database* database, VDBLanguageRoot* parent,
                                                               bool unicode) {
  VDBLanguageRoot_interpreted* half = VDBLanguageRoot_interpreted::Create(database, parent, unicode);
  return half ? new VDBLanguageRoot_modeinterp(half, database, parent, unicode) : nullptr;
}

VQ7Variables* VDBLanguageRoot_modeinterp::GetInterprocessVariables() const {
  VDBLanguageRoot* host = GetParentOwner();
  if (host != this) return host->GetInterprocessVariables();
  return fInterpreted->GetOwnInterprocessVariables();
}

VDBLanguageContext* VDBLanguageRoot_modeinterp::DoCreateContext(void* baseContext, VDBLanguageContext* parent) {
  return new VDBLanguageContext_modeinterp(this, fInterpreted.Get(), parent, baseContext);
}

VDBLanguageRoot* CreateLanguageRootForDatabase(IQ7Database* database, VDBLanguageRoot* parent, bool unicode,
                                               bool compiled) {
  return VDBLanguageRoot_modeinterp::Create(database, parent, unicode);
}

}  // namespace q7
