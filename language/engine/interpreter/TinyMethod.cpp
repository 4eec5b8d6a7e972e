// The compact loop of small methods of numbers (see TinyMethod.h). Each step does what the
// statement loop does for it, in the same order: the statement's start (LoopChecks.h), the
// edit count and a pending error looked at, then the step. A line
// with calls runs as VLineRunner::RunParameterLine runs it, each call as VLineRunner::
// _DirectCall makes it (the frame pushed, made current, popped, pending errors thrown).
#include "language/engine/interpreter/TinyMethod.h"

#include <algorithm>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/FastNumbers.h"
#include "language/engine/interpreter/LoopChecks.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/engine/interpreter/VMethodPlan.h"

namespace q7 {

namespace {

// The most arguments a call of a tiny line passes (their cells are in the caller's frame).
constexpr sLONG kTinyArguments = 3;

// What a run of tiny methods keeps of the loop it started from: the same for every method
// it calls.
struct TinyRun {
  const cctLink* fOuter;  // a loop of the run's context: a hand-over takes its set-up
  VDBLanguageContext* fContext;
  const sWORD* fError;
  const bool* fAborting;
  cctLink::Setup* fSetup;
  const VTaskCheck* fCheck;
  Real fEps;
  bool fChecks;
  bool fUnicode;
};

// A number constant or a parameter (params: the highest parameter named so far).
bool _IsFrameOperand(const VFastOperand& o, sLONG& params) {
  if (o.fPath == VFastOperand::kPathParameter) {
    params = std::max(params, o.fParam);
    return true;
  }
  return o.fPath == VFastOperand::kPathNumber;
}

// A simple expression of number constants and parameters.
bool _IsFrameExpr(const VFastLine& line, const VFastExpr& e, sLONG& params) {
  if (!e.fSimple) return false;
  for (sLONG i = e.fFirst; i < e.fFirst + e.fCount; ++i)
    if (!_IsFrameOperand(line.fOperands[size_t(i)], params)) return false;
  return true;
}

// The statement loop takes over at `line`, whose task check is done.
[[gnu::noinline, gnu::cold]] sWORD _HandOver(const TinyRun& run, calcblock& frame, VQ7Tokens* code, sLONG line) {
  cctLink link(&frame, code, *run.fOuter);
  return ContinueMethod(link, line, true);
}

// The same once the statement at `line` has ended.
[[gnu::noinline, gnu::cold]] sWORD _HandOverAfter(const TinyRun& run, calcblock& frame, VQ7Tokens* code,
                                                  sLONG line, sLONG next) {
  cctLink link(&frame, code, *run.fOuter);
  return ContinueAfterStatement(link, line, next);
}

// A plan kept while its method runs (VRefPtr's work, kept inline on the call path).
struct PlanHold {
  VMethodPlan* fPlan;
  [[gnu::always_inline]] explicit PlanHold(VMethodPlan* plan) : fPlan(plan) { fPlan->Retain(); }
  [[gnu::always_inline]] ~PlanHold() { fPlan->Release(); }
  PlanHold(const PlanHold&) = delete;
  PlanHold& operator=(const PlanHold&) = delete;
};

// Where a line of calls stands when the general way must finish it (see
// VLineRunner::FinishParameterLine).
struct LineState {
  VFastOperand* fOperand;
  const VFastConstant* fHead;
  VFastNumber fValue;
  champvar* fCalled;  // the result cell of the call at fOperand, when made
  FormulaHandle fPrevious;
};

// A line of calls the registers did not finish (a call gave no number or was not made, an
// operation they do not do, a store in place refused): finished from where they stopped by
// the compiled line's general way, in a link made for it. The method then goes on here.
[[gnu::noinline, gnu::cold]] void _FinishLine(const TinyRun& run, calcblock& frame, VQ7Tokens* code, VFastLine& fast,
                                              const LineState& state) {
  cctLink link(&frame, code, *run.fOuter);
  champvar result;
  result.fKind = kCV_Undefined;
  result.fFlag = 0;
  if (state.fCalled) TakeCallResult(*state.fCalled, result);
  VLineRunner::FinishParameterLine(link, fast, state.fOperand, state.fHead, state.fValue, state.fCalled != nullptr,
                                  result, state.fPrevious);
}

sWORD _RunTiny(const TinyRun& run, calcblock& frame, VQ7Tokens* code, const VStep* steps, sLONG line,
               uint32_t edits);

// A called method's steps from `line` while they are simple ones (a condition, a simple
// store) whose task check only counts: what _RunTiny does for them, in a frame of the
// callee's cells that is not made current. Such steps run no other code, so no one sees
// that frame; a callee that ends this way needs no frame of its own. The line where a step
// needs one (a call, a check that calls out, a step that takes the general way), or 0 at
// the method's end.
[[gnu::always_inline]] inline sLONG _RunSimpleSteps(const TinyRun& run, sLONG n, champvar* cells,
                                                    const VStep* steps, sLONG line) {
  calcblock frame(run.fContext, n, cells);
  const FrameOperands read{frame};
  while (line > 0) {
    const VStep& s = steps[line - 1];
    if (s.fKind == VStep::kParameter || (run.fChecks && TaskCheckCallsOut(*run.fCheck))) return line;
    sLONG next;
    if (s.fKind == VStep::kIfSimple) {
      bool truth;
      if (!SimpleCondition(read, frame, run.fEps, *s.fFast, truth)) return line;
      next = truth ? s.fNext : s.fJump;
    } else {
      if (!AssignSimpleParameter(read, frame, run.fEps, *s.fFast)) return line;
      next = s.fNext;
    }
    // The step's check counts it (nothing else ran since it was looked at).
    if (run.fChecks) CountStatement(*run.fCheck);
    line = next;
  }
  return 0;
}

// The tiny form of the method `code` kept in `callee` (no steps when it has none); false
// when it has none.
[[gnu::noinline]] bool _FindTinyCallee(const TinyRun& run, VQ7Tokens* code, VTinyCallee& callee) {
  VMethodPlan* const plan = VMethodPlan::Get(code);
  callee.fSteps = plan->Tiny(run.fUnicode, callee.fFirst, callee.fEdits, callee.fParams);
  callee.fCode = code;
  callee.fPlan = plan;
  callee.fUnicode = run.fUnicode;
  callee.fGeneration = VMethodPlan::Generation();  // after Tiny, which may make the steps again
  return callee.fSteps != nullptr;
}

// A call of a tiny method from a tiny line, as _DirectCall makes it: the arguments in
// cells 1 on, the result left in cell 0 (the error, if any, raised). False, with nothing
// done, when the callee is not a tiny method whose site is ready, or an argument is no
// number.
[[gnu::always_inline]] inline bool _TinyCall(const TinyRun& run, const calcblock& frame, VFastLine& line,
                                             const VFastOperand& o, champvar* cells) {
  cctLink::Setup& setup = *run.fSetup;
  VMethodCallSite& site = line.fCallSites[size_t(o.fText)];
  if (!setup.fDirectCalls || !VDBLanguageContext::IsCallSiteReady(site, setup.fRootNumber, setup.fMethodsStamp))
    return false;
  VQ7Tokens* const code = const_cast<VQ7Tokens*>(site.fCode);
  VTinyCallee& callee = line.fTinyCallees[size_t(o.fText)];
  if (callee.fCode != code || callee.fGeneration != VMethodPlan::Generation() || callee.fUnicode != run.fUnicode ||
      callee.fEdits != code->GetEdits()) {
    if (!_FindTinyCallee(run, code, callee)) return false;
  }
  const sLONG n = o.fArgCount;
  if (!callee.fSteps || callee.fParams > n) return false;  // a parameter not passed: the general way's error
  VMethodPlan* const plan = callee.fPlan;
  const VStep* const steps = callee.fSteps;
  sLONG first = callee.fFirst;
  const uint32_t edits = callee.fEdits;
  if (n > 0) {
    const FrameOperands read{frame};
    const VFastExpr& list = line.fExprs[size_t(o.fExpr)];
    for (sLONG i = 0; i < n; ++i) {
      const VFastExpr& e = line.fExprs[size_t(line.fOperands[size_t(list.fFirst + i)].fExpr)];
      if (!SimpleValue(read, frame, run.fEps, line, e, cells[1 + i])) return false;  // numbers: nothing to free
    }
  }
  cells[0].fKind = kCV_Undefined;
  cells[0].fFlag = 0;
  VDBLanguageContext* const context = run.fContext;
  sWORD r;
  if (!StackGuard::CanCallAbove(setup.fStackFloor, context->GetCallDepth())) {
    r = context->ExamineCallError(kErrQ7_StackFull);
  } else if (!context->HasPendingErrors() && (first = _RunSimpleSteps(run, n, cells, steps, first)) == 0) {
    // Ended by simple steps (errors pending before would have been thrown at its end); its
    // cells hold numbers, which own nothing.
    return true;
  } else {
    context->PushCallFrame(site.fMethodID);
    calcblock callee(context, n, cells);
    calcblock* const caller = context->SwapCalcBlock(&callee);
    {
      const PlanHold hold(plan);  // as a loop keeps its plan while it runs
      r = _RunTiny(run, callee, code, steps, first, edits);
    }
    context->SwapCalcBlock(caller);
    context->PopCallFrame();
    context->ThrowPendingErrorsAfterRun();
    if (r != 0) r = context->ExamineCallError(r);
  }
  for (sLONG i = 1; i <= n; ++i) FreeCell(cells[i]);
  if (r != 0) RaiseError(context, setup.fServices, r);
  return true;
}

sWORD _RunTiny(const TinyRun& run, calcblock& frame, VQ7Tokens* code, const VStep* steps, sLONG line,
               uint32_t edits) {
  const sWORD* const error = run.fError;
  const FrameOperands read{frame};
  // The cells of the calls a line makes, one call at a time.
  champvar cells[1 + kTinyArguments];
  // Only other code changes the method's code or raises an error: what the task check calls,
  // and the methods called. They are looked at after those.
  bool ranOthers = false;
  while (line > 0) {
    const VStep& s = steps[line - 1];
    if (BeforeStatement(run.fSetup->fServices, run.fContext, *run.fCheck, run.fChecks, frame, code, line))
      ranOthers = true;
    if (__builtin_expect(ranOthers, 0)) {
      if (code->GetEdits() != edits || *error != 0) return _HandOver(run, frame, code, line);
      ranOthers = false;
    }
    VFastLine& fast = *s.fFast;
    if (s.fKind == VStep::kIfSimple) {
      bool truth;
      if (!SimpleCondition(read, frame, run.fEps, fast, truth)) return _HandOver(run, frame, code, line);
      line = truth ? s.fNext : s.fJump;
      continue;
    }
    if (s.fKind == VStep::kSimpleParameter) {
      if (!AssignSimpleParameter(read, frame, run.fEps, fast)) return _HandOver(run, frame, code, line);
      line = s.fNext;
      continue;
    }
    // Numbers and calls stored in a parameter.
    const FormulaHandle previous = frame.fCurrentFormula;
    frame.fCurrentFormula = fast.fFormula;
    auto call = [&](VFastOperand& o) __attribute__((always_inline)) { return _TinyCall(run, frame, fast, o, cells); };
    VFastOperand* o;
    VFastConstant head;
    VFastNumber acc;
    bool called;
    const CallsStop stop = CombineCallsOfNumbers(read, fast, error, run.fEps, call, cells[0], o, head, acc, called);
    if (__builtin_expect(stop == CallsStop::kError, 0)) {
      FreeCell(cells[0]);
      frame.fCurrentFormula = previous;
      return _HandOverAfter(run, frame, code, line, s.fNext);
    }
    if (__builtin_expect(stop != CallsStop::kEnd || !StoreNumberInParameter(read, frame, fast.fParam, &head, acc), 0)) {
      const bool none = o == fast.fOperands.data() + fast.fExprs[size_t(fast.fRoot)].fFirst;
      const LineState state{o, none ? nullptr : &head, acc, called ? &cells[0] : nullptr, previous};
      _FinishLine(run, frame, code, fast, state);  // the frame's current formula restored
      if (*error != 0) return _HandOverAfter(run, frame, code, line, s.fNext);  // reported there
    }
    frame.fCurrentFormula = previous;
    if (StopRequested(run.fAborting, frame)) return _HandOverAfter(run, frame, code, line, s.fNext);
    ranOthers = true;
    line = s.fNext;
  }
  return *error;
}

}  // namespace

bool IsTinyStep(const VStep& step, sLONG& params) {
  const VFastLine* line = step.fFast;
  if (!line) return false;
  const VFastExpr& root = line->fExprs[size_t(line->fRoot)];
  if (step.fKind != VStep::kIfSimple) params = std::max(params, line->fParam);  // the target
  switch (step.fKind) {
    case VStep::kIfSimple:
    case VStep::kSimpleParameter:
      return _IsFrameExpr(*line, root, params);
    case VStep::kParameter:
      if (!line->fCallsOfNumbers) return false;
      for (sLONG i = root.fFirst; i < root.fFirst + root.fCount; ++i) {
        const VFastOperand& o = line->fOperands[size_t(i)];
        if (o.fPath != VFastOperand::kPathCall) {
          if (!_IsFrameOperand(o, params)) return false;
          continue;
        }
        if (o.fArgCount > kTinyArguments) return false;
        if (o.fArgCount == 0) continue;
        const VFastExpr& list = line->fExprs[size_t(o.fExpr)];
        for (sLONG a = 0; a < o.fArgCount; ++a) {
          const VFastOperand& arg = line->fOperands[size_t(list.fFirst + a)];
          if (!_IsFrameExpr(*line, line->fExprs[size_t(arg.fExpr)], params)) return false;
        }
      }
      return true;
    default:
      return false;
  }
}

sWORD RunTinyMethod(calcblock& frame, VQ7Tokens* code, const VStep* steps, sLONG first, uint32_t edits,
                    const cctLink& outer) {
  const VTaskCheck& check = outer.TaskCheck();
  const TinyRun run{&outer,
                    outer.fContext,
                    outer.fErrorCell,
                    outer.fAbortingCell,
                    outer.fSetup,
                    &check,
                    outer.Env().fEpsilon,
                    outer.fSetup->fTaskChecks,
                    outer.Env().fUnicode};
  const vkit::VRefPtr<VMethodPlan> keep(VMethodPlan::Get(code));
  return _RunTiny(run, frame, code, steps, first, edits);
}

}  // namespace q7
