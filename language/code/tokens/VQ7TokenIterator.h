// Walks the tokens of a formula one by one with getchamp. The iterator borrows the
// formula and must not outlive it.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7TokenIterator : public vkit::VObject {
 public:
  // Starts on the first token; a null formula gives an iterator that is not valid.
  explicit VQ7TokenIterator(FormulaHandle formula);

  VQ7TokenIterator& operator++();
  bool IsValid() const { return fToken.GetKind() != plusrien; }
  const champoper& GetToken() const { return fToken; }
  short GetTokenStart() const { return fStart; }
  short GetTokenEnd() const { return fEnd; }

 private:
  FormulaHandle fFormula;
  champoper fToken;
  short fEnd = 0;
  short fStart = 0;
};

}  // namespace q7
