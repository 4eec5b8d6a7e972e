// What every statement loop does around each statement, written once: before it, the task
// check (with the statement trace, where tracing and the debugger hook in) and the stop
// request cleared; after it, the stop test. The statement loop, a simple For body and the
// compact loop all call these, so a statement-level feature added here is seen
// by every method, whichever form runs it. (An error a statement leaves is reported by the
// statement loop's _AfterLineError, to which every form hands it.)
#pragma once

#include <atomic>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

// Whether the task check of the next statement calls out: the request word is set, the
// clock is due, the check has no cheaper form, or a trace is set. It only counts the
// statement otherwise.
inline bool TaskCheckCallsOut(const VTaskCheck& check) {
  return check.fCallEveryStatement ||
         (check.fRequests && __builtin_expect(check.fRequests->load(std::memory_order_acquire) != 0, 0)) ||
         (check.fStatements && __builtin_expect(((*check.fStatements + 1) & check.fClockMask) == 0, 0));
}

// A statement counted by a check that did not call out.
[[gnu::always_inline]] inline void CountStatement(const VTaskCheck& check) {
  if (check.fStatements) ++*check.fStatements;
}

// The check's slow way: the trace first, then CheckTaskThingsToDo when the services' own
// description calls for it (else the statement is counted).
[[gnu::noinline]] inline void CheckTaskCallOut(IInterpreterServices* services, VDBLanguageContext* context,
                                               const VTaskCheck& check, const VQ7Tokens* code, sLONG line) {
  if (check.fTrace) {
    check.fTrace->Statement(context, code, line);
    VTaskCheck own = check;
    own.fCallEveryStatement = check.fServicesEveryStatement;
    if (!TaskCheckCallsOut(own)) {
      CountStatement(own);
      return;
    }
  }
  services->CheckTaskThingsToDo(context);
}

// The task check of the statement at `line` of `code` as `check` describes it: true when it
// called out (other code may have run: a command's, the trace's).
[[gnu::always_inline]] inline bool CheckTask(IInterpreterServices* services, VDBLanguageContext* context,
                                             const VTaskCheck& check, const VQ7Tokens* code, sLONG line) {
  if (TaskCheckCallsOut(check)) {
    CheckTaskCallOut(services, context, check, code, line);
    return true;
  }
  CountStatement(check);
  return false;
}

// Before a statement that does something: the task check when the run has one (`checks`:
// the check reads or counts something), then the stop request cleared. True when the check
// called out.
[[gnu::always_inline]] inline bool BeforeStatement(IInterpreterServices* services, VDBLanguageContext* context,
                                                   const VTaskCheck& check, bool checks, calcblock& frame,
                                                   const VQ7Tokens* code, sLONG line) {
  const bool calledOut = checks && CheckTask(services, context, check, code, line);
  frame.fStop = 0;
  return calledOut;
}

// The stop test once its two loads found something: an abort, or a request to edit the
// method, becomes the run's error.
[[gnu::noinline, gnu::cold]] inline void StopTestSlow(VDBLanguageContext* context, calcblock& frame) {
  if (context->IsAborting()) {
    context->SetError(kErrQ7_Aborted);
  } else if (frame.fStop) {
    frame.fStop = 0;
    context->SetError(kErrEditRequested);
  }
}

// Whether an abort or an edit request waits: two loads.
[[gnu::always_inline]] inline bool StopRequested(const bool* aborting, const calcblock& frame) {
  return __builtin_expect(*aborting || frame.fStop, 0);
}

// After a statement: the stop test. True when it found something (the run's error may then
// be set).
[[gnu::always_inline]] inline bool AfterStatement(VDBLanguageContext* context, const bool* aborting,
                                                  calcblock& frame) {
  if (StopRequested(aborting, frame)) {
    StopTestSlow(context, frame);
    return true;
  }
  return false;
}

}  // namespace q7
