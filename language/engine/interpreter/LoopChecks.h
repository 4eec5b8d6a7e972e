// What a statement loop checks between statements: the task check and the stop test.
#pragma once

#include <atomic>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

// Whether the task check of the next statement calls CheckTaskThingsToDo: the request word
// is set, the clock is due, or the check has no cheaper form. It only counts the statement
// otherwise.
inline bool TaskCheckCallsOut(const VTaskCheck& check) {
  return check.fCallEveryStatement ||
         (check.fRequests && __builtin_expect(check.fRequests->load(std::memory_order_acquire) != 0, 0)) ||
         (check.fStatements && __builtin_expect(((*check.fStatements + 1) & check.fClockMask) == 0, 0));
}

// CheckTaskThingsToDo as `check` describes it: the call when TaskCheckCallsOut, else the
// statement counted here. True when the call was made.
inline bool CheckTask(IInterpreterServices* services, VDBLanguageContext* context, const VTaskCheck& check) {
  if (TaskCheckCallsOut(check)) {
    services->CheckTaskThingsToDo(context);
    return true;
  }
  if (check.fStatements) ++*check.fStatements;
  return false;
}

// The stop test once its two loads found something: an abort, or a request to edit the
// method, becomes the run's error.
inline void StopTestSlow(VDBLanguageContext* context, calcblock& frame) {
  if (context->IsAborting()) {
    context->SetError(kErrQ7_Aborted);
  } else if (frame.fStop) {
    frame.fStop = 0;
    context->SetError(kErrEditRequested);
  }
}

}  // namespace q7
