// The combining root and context of a database run interpreted: they own the interpreted
// halves and route every operation to them. The combining context is the owner of its
// half, so that process-wide state kept on the owner is shared by both. Databases that
// have compiled code get the same kind: compiled code is not run by this program.
#pragma once

#include "language/engine/context/VDBLanguageContext_interpreted.h"

namespace q7 {

class VDBLanguageContext_modeinterp : public VDBLanguageContext {
 public:
  VDBLanguageContext_modeinterp(VDBLanguageRoot* root, VDBLanguageRoot_interpreted* half, VDBLanguageContext* parent,
                                void* baseContext);
  ~VDBLanguageContext_modeinterp() override;

  VDBLanguageContext_interpreted* GetContext_interpreted() override { return fInterpreted; }
  VQ7Variables* GetVariables(uint8_t scope, uint32_t frameID) override;
  VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1, sLONG index2) override;
  void RemoveTemporaryVariables(uint32_t id) override { fInterpreted->RemoveTemporaryVariables(id); }
  void AbortContext() override { fInterpreted->AbortContext(); }
  void CancelAbortContext() override { fInterpreted->CancelAbortContext(); }
  sWORD DoExecute(VQ7MethodRun& run) override;
  sWORD DoExecuteLoaded(VQ7MethodRun& run) override;
  sWORD DoExecuteFormulaInContext(VQ7MethodRun& run, FormulaHandle formula, champvar* result) override;

 private:
  VDBLanguageContext_interpreted* fInterpreted;  // one reference
};

class VDBLanguageRoot_modeinterp : public VDBLanguageRoot {
 public:
  // A new root (one reference), or null.
  static VDBLanguageRoot_modeinterp* Create(IQ7Database* database, VDBLanguageRoot* parent, bool unicode);
  VDBLanguageRoot_interpreted* GetRoot_interpreted() override { return fInterpreted.Get(); }
  void SetEpsilon(double epsilon) override { fInterpreted->SetEpsilon(epsilon); }
  double GetEpsilon() const override { return fInterpreted->GetEpsilon(); }
  VQ7Variables* GetInterprocessVariables() const override;
  VDBLanguageContext* DoCreateContext(void* baseContext, VDBLanguageContext* parent) override;

 protected:
  ~VDBLanguageRoot_modeinterp() override;

 private:
  VDBLanguageRoot_modeinterp(VDBLanguageRoot_interpreted* half, IQ7Database* database, VDBLanguageRoot* parent,
                             bool unicode);
  vkit::VRefPtr<VDBLanguageRoot_interpreted> fInterpreted;
};

// The language root a database opens with. A database asking for its compiled code
// (compiled true) falls back to interpreted, as a stand-alone database whose compiled
// code does not load does.
VDBLanguageRoot* CreateLanguageRootForDatabase(IQ7Database* database, VDBLanguageRoot* parent, bool unicode,
                                               bool compiled);

}  // namespace q7
