#include "language/engine/interpreter/VInterpretedMethodRunner.h"

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

namespace {

// The run's frame is the context's current one while the code runs (commands reach the
// calling method's frame through it); the previous one comes back after.
class StCurrentFrame {
 public:
  StCurrentFrame(VDBLanguageContext* context, calcblock* frame)
      : fContext(context), fPrevious(context->SwapCalcBlock(frame)) {}
  ~StCurrentFrame() { fContext->SwapCalcBlock(fPrevious); }
  const calcblock* Previous() const { return fPrevious; }
  StCurrentFrame(const StCurrentFrame&) = delete;
  StCurrentFrame& operator=(const StCurrentFrame&) = delete;

 private:
  VDBLanguageContext* fContext;
  calcblock* fPrevious;
};

calcblock MakeFrame(const VQ7MethodRun& run) {
  calcblock frame(run.fContext, run.fParamCount, run.fParams);
  frame.fTable = run.fTableNumber;
  return frame;
}

}  // namespace

namespace {
// Made before any code runs (no guard at each call).
constinit VInterpretedMethodRunner sRunner;
}  // namespace

VInterpretedMethodRunner* VInterpretedMethodRunner::Get() { return &sRunner; }

sWORD VInterpretedMethodRunner::ExecuteMethod(const VQ7MethodRun& run) {
  if (!run.fContext || !run.fCode) return kErrQ7_MethodNotFound;
  calcblock frame = MakeFrame(run);
  StCurrentFrame current(run.fContext, &frame);
  // The plan decoding the lines is shared through the code, which the caller keeps.
  cctLink link(&frame, const_cast<VQ7Tokens*>(run.fCode), current.Previous());
  return cct_interpreted(link);
}

sWORD VInterpretedMethodRunner::ExecuteFormula(const VQ7MethodRun& run, FormulaHandle formula, champvar* result) {
  if (!run.fContext) return kErrQ7_MethodNotFound;
  calcblock frame = MakeFrame(run);
  StCurrentFrame current(run.fContext, &frame);
  run.fContext->SetError(0);
  calculLink link(&frame, formula);
  return link.Execute(result);
}

}  // namespace q7
