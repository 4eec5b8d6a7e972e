#include "language/code/tokens/VQ7TokenIterator.h"

namespace q7 {

VQ7TokenIterator::VQ7TokenIterator(FormulaHandle formula) : fFormula(formula) {
  fToken.SetKind(plusrien);
  fToken.SetFlags(0);
  if (fFormula) getchamp(fFormula, &fToken, &fEnd);
}

VQ7TokenIterator& VQ7TokenIterator::operator++() {
  fStart = fEnd;
  getchamp(fFormula, &fToken, &fEnd);
  return *this;
}

}  // namespace q7
