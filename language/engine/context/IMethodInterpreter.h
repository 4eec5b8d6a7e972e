// Where the language context meets the interpreter: the context prepares a method run
// (its frame values, the method's code, a fresh table of local variables on its call
// stack) and the interpreter runs the code's token lines. One interpreter serves the
// whole program: the statement loop of interpreter/ unless another is installed.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

class VDBLanguageContext;
class VDBQ7TableProxy;
class VQ7Tokens;

// One run of a method or of a formula.
struct VQ7MethodRun {
  VDBLanguageContext* fContext = nullptr;  // the interpreted context that runs it
  VDBQ7TableProxy* fTable = nullptr;       // current table, or none
  void* fForm = nullptr;                   // form context the code runs for, or none
  sWORD fTableNumber = 0;                  // never negative
  sLONG fEvent = 0;
  // Parameters: cell 0 receives the result, cells 1..fParamCount are $1..$n. -1 and no
  // cells for a form method.
  sLONG fParamCount = 0;
  champvar* fParams = nullptr;
  sLONG fMethodID = 0;
  const VQ7Tokens* fCode = nullptr;        // the method's lines (null for a formula)
  uint32_t fFrameID = 0;                   // stamp of the call-stack frame holding the locals
};

class IMethodInterpreter {
 public:
  virtual ~IMethodInterpreter() = default;
  // Runs the method's lines; the language error number that stopped it, 0 when none.
  virtual sWORD ExecuteMethod(const VQ7MethodRun& run) = 0;
  // Evaluates one formula into result; inside a running method (run.fFrameID not 0) the
  // method's locals are visible.
  virtual sWORD ExecuteFormula(const VQ7MethodRun& run, FormulaHandle formula, champvar* result) = 0;
};

// The installed interpreter (borrowed), or the program's own; never null.
IMethodInterpreter* GetMethodInterpreter();
// Installs an interpreter (null: the program's own again).
void SetMethodInterpreter(IMethodInterpreter* interpreter);

}  // namespace q7
