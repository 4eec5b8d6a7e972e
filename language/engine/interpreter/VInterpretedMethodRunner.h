// The program's method interpreter: runs a prepared method run (its frame values, its
// token lines, its call-stack frame already pushed by the language context) through the
// statement loop, and formulas through the expression evaluator. The language context
// uses it unless another interpreter is installed.
#pragma once

#include "language/engine/context/IMethodInterpreter.h"

namespace q7 {

class VInterpretedMethodRunner : public IMethodInterpreter {
 public:
  sWORD ExecuteMethod(const VQ7MethodRun& run) override;
  sWORD ExecuteFormula(const VQ7MethodRun& run, FormulaHandle formula, champvar* result) override;

  // The one the program uses by default.
  static VInterpretedMethodRunner* Get();
};

}  // namespace q7
