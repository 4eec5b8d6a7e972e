// A token formula shared by reference count: the formula cache hands these out so that a
// formula it drops stays valid for the callers still evaluating it.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7SharedFormula : public vkit::VRefCountedObject {
 public:
  // Takes ownership of the formula.
  explicit VQ7SharedFormula(FormulaHandle formula) : fFormula(formula) {}
  FormulaHandle GetFormula() const { return fFormula; }

 protected:
  ~VQ7SharedFormula() override { DisposeFormula(fFormula); }

 private:
  FormulaHandle fFormula;
};

}  // namespace q7
