// The statement loop: a method's step program (VMethodPlan::Steps) one step at a time,
// control steps carried out here with the partner lines taken from the method's plan,
// statements by the form their step names. A For whose body is made of compiled statements
// runs its passes from the same steps in _RunSimpleFor; a small method of numbers called from a compiled line
// runs in the compact loop (TinyMethod.h), which hands back here where it needs more.
#include <atomic>
#include <cmath>
#include <cstring>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/FastNumbers.h"
#include "language/engine/interpreter/LoopChecks.h"
#include "language/engine/interpreter/TinyMethod.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/context/IMethodInterpreter.h"
#include "language/engine/interpreter/VMethodPlan.h"
#include "language/engine/operators/NumberCore.h"
#include "language/engine/context/VDBLanguageContext_interpreted.h"
#include "language/engine/interpreter/VContextInterpreterServices.h"
#include "language/engine/interpreter/VInterpretedMethodRunner.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/numbers/NumericUtils.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

namespace {

// An open While, Repeat or For.
struct ControlEntry {
  sLONG fReturnLine = 0;
  uint8_t fScope = 0;
  uint8_t fStarted = 0;
  uint8_t fName[256] = {};
  const uint8_t* fTokenName = nullptr;  // the name's address in the For line
  Real fStep = 1.0;
  Real fEnd = 0;
  // For an integer counter, what the general step computes once the header is read: the
  // step as an integer and the last value (inclusive) the loop runs with.
  uint8_t fWholeLimit = 0;   // 1 when fLongStep and fLimit are set
  sLONG fLongStep = 0;
  sLONG8 fLimit = 0;
  // The counter's record as last found, good while its table keeps this shape.
  uint64_t fShape = 0;
  AttributedValue* fRecord = nullptr;
  // Whether the body is made of compiled statements only (and comments): -1 not known yet.
  int8_t fSimpleBody = -1;
  uint32_t fBodyEdits = 0;  // the code's edit count when fSimpleBody was found

  // A new For on this level.
  void Reset() { *this = ControlEntry(); }
};

// The integer-counter form of the End for test: an integer value v ends the loop when
// v > end + 0.000001 (v < end - 0.000001 going down), i.e. beyond the floor (ceiling) of
// that bound. Unset when the bound is no finite number of integer range.
void _SetWholeLimit(ControlEntry& e) {
  const Real bound = e.fStep < 0 ? std::ceil(e.fEnd - kForEndTolerance) : std::floor(e.fEnd + kForEndTolerance);
  if (!(bound > -4.0e18 && bound < 4.0e18)) return;
  e.fLimit = sLONG8(bound);
  e.fLongStep = Num2Longint(&e.fStep);
  e.fWholeLimit = 1;
}

inline sWORD _Error(const cctLink& link) { return *link.fErrorCell; }

// A condition: true, false, or raises 55 unless an error is pending (counts as false).
bool _Condition(cctLink& link) {
  champvar cell;
  cell.fKind = kCV_Undefined;
  if (VFastLine* fast = link.Fast(link.fFormulaLine, false)) {
    bool truth;
    VLineRunner& fastLink = link.FastLink(*fast);
    if (fastLink.FastNumericCondition(*fast, truth)) return truth;
    fastLink.ExecuteFast(*fast, &cell);
  } else {
    calculLink expr(&link, link.fFormula);
    expr.Execute(&cell);
  }
  bool ok = false;
  if (cell.GetKind() == kCV_Boolean) {
    ok = cell.GetBool();
  } else {
    RaiseError(link.fContext, link.Services(), 55);
  }
  FreeCell(cell);
  return ok;
}

bool _NumberAsReal(const champvar& v, Real* out) {
  switch (v.GetKind()) {
    case kCV_Real: *out = v.GetReal(); return true;
    case kCV_Long: case kCV_Time: *out = Real(v.GetLong()); return true;
    case kCV_Long8: *out = Real(v.GetLong8()); return true;
    case kCV_Short: *out = Real(v.GetShort()); return true;
    default: return false;
  }
}

// What the loops do before and after each statement (LoopChecks.h), for the link's line.
// checks: the task check is to be made (the run has one, and it is not done yet).
[[gnu::always_inline]] inline bool _Before(cctLink& link, const VTaskCheck& check, bool checks, sLONG line) {
  return BeforeStatement(link.Services(), link.fContext, check, checks, *link.fFrame, link.fCode, line);
}
[[gnu::always_inline]] inline void _StopTest(cctLink& link) {
  AfterStatement(link.fContext, link.fAbortingCell, *link.fFrame);
}

// A statement step, no error pending, by the form its kind names (VStep), then the stop
// test: how the statement loop runs a statement.
[[gnu::always_inline]] inline void _RunStatement(cctLink& link, uint8_t kind, VFastLine* fast, FormulaHandle formula,
                                                 sLONG line) {
  switch (kind) {
    case VStep::kStatement:
    case VStep::kStoreNumber:
    case VStep::kAppend:
    case VStep::kStoreNumberOrAppend:
    case VStep::kSimpleParameter:
      link.FastLink(*fast).RunCompiledStatement(kind, *fast);
      break;
    case VStep::kParameter:  // without the loop's runner, made only when the line needs it
      VLineRunner::RunParameterLine(link, *fast);
      break;
    default: {
      link.fFormula = formula;
      link.fFormulaLine = line;
      calculLink expr(&link, formula);
      expr.SetPlanLine(line);
      expr.Execute(nullptr);
      break;
    }
  }
  _StopTest(link);
}

// For: the loop variable and its bounds from the line; the entry is pushed by the caller.
void _StartFor(cctLink& link, ControlEntry& e, calculLink& expr);

// End for: steps the counter (not on the first pass) and tests it against the end: true
// when the loop runs its body again.
bool _ForContinues(cctLink& link, ControlEntry& e) {
  champvar* v;
  if (e.fTokenName) {
    VQ7Variables* table = link.ReadTable(e.fScope);
    AttributedValue* r = nullptr;
    if (table && e.fRecord && e.fShape == table->GetShape()) {
      r = e.fRecord;
    } else if (table && (r = link.FindVariable(table, e.fTokenName))) {
      e.fRecord = r;
      e.fShape = table->GetShape();
    }
    v = r ? &r->fValue : nullptr;
  } else {
    v = link.fContext->GetVariableValue(e.fScope, e.fName, 0);
  }
  if (e.fStarted && v && v->GetKind() == kCV_Real) {
    // A real counter (number constants are reals): the general step below, in short.
    const Real next = v->GetReal() + e.fStep;
    v->SetReal(next);
    return !ForCounterPastEnd(next, e.fEnd, e.fStep);
  }
  if (e.fStarted && e.fWholeLimit && v && v->GetKind() == kCV_Long) {
    // An integer counter: stepped and tested in integers. The test uses the sum before
    // it wraps to 32 bits, so a loop whose end is near the largest integer ends
    // instead of running forever.
    const sLONG8 next = sLONG8(v->GetLong()) + sLONG8(e.fLongStep);
    v->SetLong(sLONG(uint32_t(uint64_t(next))));
    return !(e.fStep < 0 ? next < e.fLimit : next > e.fLimit);
  }
  Real value = 0;
  bool known = v && _NumberAsReal(*v, &value);
  if (!e.fStarted) {
    e.fStarted = 1;
    _SetWholeLimit(e);
  } else if (known) {
    // The end test compares the counter before it wraps to its kind's size, so a loop
    // whose end lies near the kind's largest value ends instead of running forever.
    switch (v->GetKind()) {
      case kCV_Real:
        v->SetReal(v->GetReal() + e.fStep);
        _NumberAsReal(*v, &value);
        break;
      case kCV_Long: case kCV_Time: {
        const sLONG step = Num2Longint(&e.fStep);
        value += Real(step);
        v->SetLong(sLONG(uint32_t(v->GetLong()) + uint32_t(step)));
        break;
      }
      case kCV_Long8: {
        sLONG8 next;
        if (__builtin_add_overflow(v->GetLong8(), sLONG8(e.fStep), &next)) {
          known = false;  // beyond the 64-bit range: the loop ends
        } else {
          v->SetLong8(next);
          value = Real(next);
        }
        break;
      }
      case kCV_Short: {
        const sWORD step = Num2Integer(&e.fStep);
        value += Real(step);
        v->SetShort(sWORD(uint16_t(v->GetShort()) + uint16_t(step)));
        break;
      }
      default: break;
    }
  }
  // A loop variable of no number kind ends the loop rather than running forever.
  const bool ends = !known || ForCounterPastEnd(value, e.fEnd, e.fStep);
  return !ends;
}

// _ForContinues for a started real counter whose record is the one kept: the step and
// the test inline. False when _ForContinues must decide (*runs untouched).
inline bool _StepRealCounter(cctLink& link, const ControlEntry& e, bool* runs) {
  if (!e.fStarted || !e.fTokenName || !e.fRecord) return false;
  VQ7Variables* table = link.ReadTable(e.fScope);
  if (!table || e.fShape != table->GetShape()) return false;
  champvar& v = e.fRecord->fValue;
  if (v.fKind != kCV_Real) return false;
  const Real next = v.GetReal() + e.fStep;
  v.SetReal(next);
  *runs = !ForCounterPastEnd(next, e.fEnd, e.fStep);
  return true;
}

// Whether the steps of lines first..last-1 are compiled statements, comments and empty
// lines only (at least one statement): such a body runs in _RunSimpleFor.
bool _IsSimpleBody(const VMethodPlan& plan, const VStep* steps, sLONG first, sLONG last) {
  bool any = false;
  for (sLONG l = first; l < last; ++l) {
    const uint8_t kind = plan.GetKind(l);
    if (kind == plusrien || kind == comment) continue;
    if (!VStep::IsCompiledStatement(steps[l - 1].fKind)) return false;
    any = true;
  }
  return any;
}

// A For whose body is simple (see _IsSimpleBody) and that runs again: its passes from the
// method's step program (`steps`, made at the code's edit count `edits`), each statement
// in the form its step names and with what the statement loop does around it (the task
// check, the stop test, the error test): the statement loop's work without its dispatch.
// Once other code has run (a call, a task check that called out) and made the program
// again or edited the code, the statement loop goes on at the next statement. On return
// link.fLine is where the statement loop goes on; the result is the line of a statement
// that left an error (0 when none).
// Kept out of the statement loop: its own registers for its own loop.
[[gnu::noinline]] sLONG _RunSimpleFor(cctLink& link, ControlEntry& e, sLONG endLine, size_t& depth,
                                      const VStep* steps, uint32_t edits) {
  // Held here rather than read through the link: the statements' byte stores could
  // otherwise make the compiler read them again.
  calcblock* const frame = link.fFrame;
  VQ7Tokens* const code = link.fCode;
  const sWORD* const error = link.fErrorCell;
  const bool* const aborting = link.fAbortingCell;
  VDBLanguageContext* const context = link.fContext;
  IInterpreterServices* const services = link.Services();
  const VTaskCheck check = link.TaskCheck();
  // Nothing to read or count (no process): the check does nothing.
  const bool checks = link.fSetup->fTaskChecks;
  const uint64_t generation = VMethodPlan::Generation();
  const sLONG first = steps[e.fReturnLine - 2].fNext;  // the For's step leads into its body
  VLineRunner& runner = link.FastLink(*steps[first - 1].fFast);
  // What the statement loop finds when it goes on from here: the line last taken.
  auto leave = [&](sLONG line, sLONG next) {
    link.fFormula = code->GetLine(line);
    link.fFormulaLine = line;
    link.fLine = next;
  };
  // Whether the program read here still holds once other code ran.
  auto holds = [&] { return VMethodPlan::Generation() == generation && code->GetEdits() == edits; };
  for (;;) {
    for (sLONG l = first; l != endLine;) {
      // The step as it is now, copied: once other code has run, the array may be gone.
      const VStep* s = &steps[l - 1];
      VFastLine* const fast = s->fFast;
      const uint8_t kind = s->fKind;
      const sLONG next = s->fNext;
      const bool calledOut = BeforeStatement(services, context, check, checks, *frame, code, l);
      if (*error != 0) {  // left by the task check: reported at this line
        leave(l, l);
        return l;
      }
      if (__builtin_expect(calledOut, 0) && !holds()) {
        leave(l, l);  // the statement loop runs it, its check done again
        return 0;
      }
      runner.RunCompiledStatement(kind, *fast);
      AfterStatement(context, aborting, *frame);
      if (*error != 0) {
        leave(l, next);
        return l;
      }
      if (__builtin_expect(fast->fHasCall, 0) && !holds()) {
        leave(l, next);
        return 0;
      }
      l = next;
    }
    const bool calledOut = BeforeStatement(services, context, check, checks, *frame, code, endLine);
    if (*error != 0) {
      leave(endLine, endLine);
      return endLine;
    }
    if (__builtin_expect(calledOut, 0) && !holds()) {
      leave(endLine, endLine);
      return 0;
    }
    bool runs;
    if (!_StepRealCounter(link, e, &runs)) runs = _ForContinues(link, e);
    if (!runs) {
      leave(endLine, endLine + 1);
      --depth;
      return 0;
    }
  }
}

// After a line that left an error: the error method, when one is installed, is told of it
// at the line (and the error cleared), then the stop test. link.fLine is where the loop
// goes on.
[[gnu::noinline]] void _AfterLineError(cctLink& link, sWORD err, sLONG errorLine) {
  VDBLanguageContext* ctx = link.fContext;
  if (link.Services()->IsOnErrorCallbackEnabled(ctx) && !ctx->IsAborting()) {
    const sLONG saved = link.fLine;
    link.fLine = errorLine;
    link.Services()->ExecuteOnErrorCallback(ctx, err, errorLine);
    ctx->SetError(0);
    link.fLine = saved;
  }
  _StopTest(link);
}

}  // namespace

cctLink::cctLink(calcblock* frame, VQ7Tokens* code, const calcblock* caller)
    : fContext(frame->fContext), fErrorCell(frame->fContext->GetErrorAddress()),
      fAbortingCell(frame->fContext->GetAbortingAddress()), fFrame(frame), fCode(code),
      fPlan(VMethodPlan::Get(code)) {
  const cctLink* outer = caller && caller->fContext == fContext ? caller->fLoop : nullptr;
  if (outer) {
    fSetup = outer->fSetup;
  } else {
    Setup& setup = fOwnSetup.emplace(Setup{});
    setup.fEnv = MakeOperatorEnvironment(fContext);
    setup.fServices = GetInterpreterServices();
    setup.fWalkerOnly = IsWalkerOnly();
    setup.fDirectCalls = !setup.fWalkerOnly && setup.fServices == VContextInterpreterServices::Get() &&
                         GetMethodInterpreter() == VInterpretedMethodRunner::Get() &&
                         fContext->GetContext_interpreted() == fContext;
    if (setup.fDirectCalls) {
      setup.fRootNumber = fContext->GetRoot()->GetRootNumber();
      ILanguageDatabase* language = fContext->GetRoot()->GetLanguageDatabase();
      setup.fMethodsStamp = language ? language->GetMethodsStampCell() : nullptr;
    }
    fSetup = &setup;
  }
  frame->fLoop = this;
}

cctLink::cctLink(calcblock* frame, VQ7Tokens* code, const cctLink& outer)
    : fContext(outer.fContext), fErrorCell(outer.fErrorCell), fAbortingCell(outer.fAbortingCell), fFrame(frame),
      fCode(code), fPlan(VMethodPlan::Get(code)), fSetup(outer.fSetup) {
  frame->fLoop = this;
}

cctLink::~cctLink() {
  if (fFrame->fLoop == this) fFrame->fLoop = nullptr;
}

void cctLink::_DescribeTaskCheck() const {
  Setup& setup = *fSetup;
  VTaskCheck c = setup.fServices->DescribeTaskCheck(fContext);
  if (IStatementTrace* trace = fContext->GetStatementTrace()) {
    c.fTrace = trace;
    c.fServicesEveryStatement = c.fCallEveryStatement;
    c.fCallEveryStatement = true;
  }
  setup.fTaskCheck = c;
  setup.fTaskChecks = c.fCallEveryStatement || c.fRequests || c.fStatements;
  setup.fTaskCheckKnown = true;
}

VQ7Variables* cctLink::_ResolveTables(uint8_t scope, bool read) {
  VDBLanguageContext* holder = fContext->GetVariableContextOf(scope, nullptr, 0);
  VQ7Variables* readTable = holder ? holder->GetVariables(scope, 0) : nullptr;
  VQ7Variables* storeTable = fContext->GetVariables(scope, 0);
  if (scope < 3) {
    fReadTables[scope] = readTable;
    fStoreTables[scope] = storeTable;
    fResolved = uint8_t(fResolved | (1u << scope));
  }
  return read ? readTable : storeTable;
}

namespace {

// The statement loop: the method's step program (VMethodPlan::Steps) from `line` on, every
// step with the same start and end (LoopChecks.h) and an error it leaves reported at its
// line (_AfterLineError). The simple steps (a condition or a parameter store of a simple
// expression) run no other code and raise no error: nothing is tested after them. Once the
// code is edited, its program is made again and the run goes on at the same line.
// checked: the task check of `line` is done. 0 or the error that ended the run.
[[gnu::noinline]] sWORD _RunSteps(cctLink& link, sLONG line, bool checked) {
  VMethodPlan& plan = *link.fPlan;
  calcblock* const frame = link.fFrame;
  const VQ7Tokens* const code = link.fCode;
  const sWORD* const error = link.fErrorCell;
  const VTaskCheck& check = link.TaskCheck();
  // Nothing to read or count (no process): the check does nothing.
  const bool checks = link.fSetup->fTaskChecks;
  const bool unicode = link.Env().fUnicode;
  const bool walkerOnly = link.fSetup->fWalkerOnly;
  const Real eps = link.Env().fEpsilon;
  const sLONG count = plan.GetCount();
  sLONG first;
  uint32_t edits;
  const VStep* steps = plan.Steps(unicode, walkerOnly, first, edits);
  // The open While, Repeat and For loops.
  std::vector<ControlEntry> stack;
  size_t depth = 0;
  auto push = [&](sLONG returnLine) -> ControlEntry& {
    if (stack.size() <= depth) stack.resize(depth + 1);
    ControlEntry& e = stack[depth++];
    e.fReturnLine = returnLine;
    return e;
  };
  while (line >= 1 && line <= count) {
    // Only other code edits the method (and makes its program again): a call, a command,
    // what the task check runs. Looked at before a step is read.
    if (__builtin_expect(code->GetEdits() != edits, 0)) steps = plan.Steps(unicode, walkerOnly, first, edits);
    const VStep* s = &steps[line - 1];
    if (s->fKind == VStep::kNothing) {
      line = s->fNext;
      continue;
    }
    if (__builtin_expect(_Before(link, check, checks && !checked, line), 0) && code->GetEdits() != edits) {
      steps = plan.Steps(unicode, walkerOnly, first, edits);
      s = &steps[line - 1];
    }
    checked = false;
    // The step as it is now: the code it runs may edit the method, whose program is then
    // made again (by a run of the method it calls, say).
    const VStep step = *s;
    sLONG next = step.fNext;
    sLONG errorLine = line;  // the line an error is reported at
    if (__builtin_expect(*error == 0, 1)) {
      bool truth;
      switch (step.fKind) {
        case VStep::kIfSimple:
          if (!SimpleCondition(LoopOperands{link, *frame}, *frame, eps, *step.fFast, truth)) break;
          line = truth ? next : step.fJump;
          continue;
        case VStep::kSimpleParameter:
          if (!AssignSimpleParameter(LoopOperands{link, *frame}, *frame, eps, *step.fFast)) break;
          line = next;
          continue;
        default:
          break;
      }
      link.fLine = line;
      link.fFormula = step.fFormula;
      link.fFormulaLine = line;
      switch (step.fKind) {
        case VStep::kIf:
        case VStep::kIfSimple:
          truth = _Condition(link);  // the numbers-only form first
          _StopTest(link);
          if (!truth) next = step.fJump;
          break;
        case VStep::kWhile:
          if (_Condition(link)) push(line);
          else next = step.fJump;
          _StopTest(link);
          break;
        case VStep::kEndWhile:
          next = depth == 0 ? 0 : stack[--depth].fReturnLine;  // the While again
          break;
        case VStep::kRepeat:
          push(line);
          break;
        case VStep::kUntil: {
          if (depth == 0) {
            next = 0;
            break;
          }
          champvar cell;
          cell.fKind = kCV_Undefined;
          if (VFastLine* fast = link.Fast(line, false)) {
            link.FastLink(*fast).ExecuteFast(*fast, &cell);
          } else {
            calculLink expr(&link, link.fFormula);
            expr.Execute(&cell);
          }
          const bool done = cell.GetKind() != kCV_Boolean || cell.GetBool();
          FreeCell(cell);
          _StopTest(link);
          if (done) --depth;
          else next = plan.NextStep(stack[depth - 1].fReturnLine + 1);  // the Repeat's body
          break;
        }
        case VStep::kFor: {
          ControlEntry& e = push(0);
          e.Reset();
          e.fReturnLine = line + 1;
          calculLink expr(&link, link.fFormula);
          _StartFor(link, e, expr);
          if (*error != 0) {
            // The loop does not run: after the error method, the method goes on after
            // its End for (running the header again would fail again, for ever).
            --depth;
            next = step.fJump == 0 ? 0 : plan.NextStep(step.fJump + 1);
            break;
          }
          next = step.fJump;  // the End for, which tests the counter first
          if (next == 0) RaiseError(link.fContext, link.Services(), 322);
          break;
        }
        case VStep::kEndFor: {
          if (depth == 0) {
            next = 0;
            break;
          }
          ControlEntry& e = stack[depth - 1];
          if (!_ForContinues(link, e)) {
            --depth;
            break;
          }
          // No code ran since the step was read: steps holds.
          if (e.fSimpleBody < 0 || e.fBodyEdits != edits) {
            e.fSimpleBody = _IsSimpleBody(plan, steps, e.fReturnLine, line) ? 1 : 0;
            e.fBodyEdits = edits;
          }
          if (e.fSimpleBody == 0) {
            next = steps[e.fReturnLine - 2].fNext;  // the For's body
            break;
          }
          if (const sLONG failed = _RunSimpleFor(link, e, line, depth, steps, edits)) errorLine = failed;
          next = link.fLine;
          // The program as it is now: code the passes ran may have made it again.
          steps = plan.Steps(unicode, walkerOnly, first, edits);
          break;
        }
        case VStep::kCaseOf: {
          next = 0;
          for (sLONG stop : plan.CaseStops(line)) {
            if (stop == 0) break;
            if (plan.GetKind(stop) != deuxpoint) {  // Else or End case
              next = stop + 1;
              break;
            }
            link.fFormula = code->GetLine(stop);
            link.fFormulaLine = stop;
            const bool c = _Condition(link);
            _StopTest(link);
            if (*error != 0) {
              next = stop;
              break;
            }
            if (c) {
              next = stop + 1;
              break;
            }
          }
          break;
        }
        default:
          _RunStatement(link, step.fKind, step.fFast, step.fFormula, line);
          break;
      }
    } else {
      next = line;  // an error left by the task check: reported at the line, which then runs
    }
    if (const sWORD err = *error) {
      link.fLine = next;
      _AfterLineError(link, err, errorLine);
      if (*error != 0) return *error;
    }
    line = next;
  }
  link.fLine = 0;
  return *error;
}

// errorCleared: no error is pending (else the run clears it first).
[[gnu::always_inline]] inline sWORD _Run(cctLink& link, bool errorCleared) {
  if (!errorCleared) link.fContext->SetError(0);
  return _RunSteps(link, 1, false);
}

}  // namespace

sWORD cct_interpreted(cctLink& link) { return _Run(link, false); }

namespace {
std::atomic<bool> gWalkerOnly{false};
}  // namespace

void SetWalkerOnly(bool walkerOnly) { gWalkerOnly.store(walkerOnly, std::memory_order_relaxed); }
bool IsWalkerOnly() { return gWalkerOnly.load(std::memory_order_relaxed); }

sWORD RunCalledMethod(calcblock* frame, VQ7Tokens* code, const cctLink& outer) {
  // A small method of numbers runs in the compact loop (TinyMethod.h): the same steps in
  // the same order, handed back here (ContinueMethod) where it needs more.
  sLONG first;
  uint32_t edits;
  sLONG params;
  const VStep* steps = VMethodPlan::Get(code)->Tiny(outer.Env().fUnicode, first, edits, params);
  if (steps && params <= frame->fParamCount && frame->fParams)
    return RunTinyMethod(*frame, code, steps, first, edits, outer);
  cctLink loop(frame, code, outer);
  return _Run(loop, true);
}

sWORD ContinueMethod(cctLink& link, sLONG line, bool checked) {
  if (line <= 0) return *link.fErrorCell;
  return _RunSteps(link, line, checked);
}

sWORD ContinueAfterStatement(cctLink& link, sLONG line, sLONG next) {
  _StopTest(link);
  if (const sWORD err = _Error(link)) {
    link.fLine = next;
    _AfterLineError(link, err, line);
    if (_Error(link) != 0) return _Error(link);
  }
  return ContinueMethod(link, next, false);
}

sWORD ExecuteProjectMethod(VDBLanguageContext* context, VQ7Tokens* code, sLONG paramCount, champvar* params) {
  if (!code) return kErrQ7_MethodNotFound;
  VQ7MethodRun run;
  run.fContext = context;
  run.fParamCount = paramCount;
  run.fParams = params;
  run.fCode = code;
  return context->RunMethodCode(run);
}

namespace {

void _StartFor(cctLink& link, ControlEntry& e, calculLink& expr) { expr.ReadForHeader(e.fScope, e.fName, e.fTokenName, e.fEnd, e.fStep); (void)link; }

}  // namespace

}  // namespace q7
