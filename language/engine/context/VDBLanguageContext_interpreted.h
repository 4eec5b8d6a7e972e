// The language context of a process for a database whose methods run from their token
// lines: it loads a method's code, gives the run a call-stack frame with fresh locals and
// hands it to the installed interpreter. Released value cells are pooled (at most 20).
#pragma once

#include <vector>

#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

class VDBLanguageContext_interpreted : public VDBLanguageContext {
 public:
  VDBLanguageContext_interpreted(VDBLanguageRoot* root, VDBLanguageContext* parent, void* baseContext);
  ~VDBLanguageContext_interpreted() override;

  VDBLanguageContext_interpreted* GetContext_interpreted() override { return this; }

  // A cell from the pool (undefined), or a new one; FreeChampvar gives it back.
  champvar* AllocateChampvar();
  void FreeChampvar(champvar* cell);
  size_t GetPooledCellCount() const { return fPool.size(); }

  sWORD DoExecute(VQ7MethodRun& run) override;
  sWORD DoExecuteLoaded(VQ7MethodRun& run) override { return RunMethodCode(run); }
  sWORD DoExecuteFormulaInContext(VQ7MethodRun& run, FormulaHandle formula, champvar* result) override;

 private:
  static constexpr size_t kPoolSize = 20;
  std::vector<champvar*> fPool;
};

// The root of such a database: the interprocess variables and the real comparison
// tolerance (1e-6 at creation).
class VDBLanguageRoot_interpreted : public VDBLanguageRoot {
 public:
  static VDBLanguageRoot_interpreted* Create(IQ7Database* database, VDBLanguageRoot* parent, bool unicode);
  VDBLanguageRoot_interpreted* GetRoot_interpreted() override { return this; }
  VDBLanguageContext* DoCreateContext(void* baseContext, VDBLanguageContext* parent) override;

 protected:
  using VDBLanguageRoot::VDBLanguageRoot;
};

}  // namespace q7
