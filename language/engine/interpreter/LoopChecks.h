// What a statement loop checks between statements: the task check and the stop test.
#pragma once

#include <atomic>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

// CheckTaskThingsToDo as `check` describes it: the call only when the request word is set
// or the clock is due, else the statement counted here. True when the call was made.
inline bool CheckTask(IInterpreterServices* services, VDBLanguageContext* context, const VTaskCheck& check) {
  if (check.fCallEveryStatement ||
      (check.fRequests && __builtin_expect(check.fRequests->load(std::memory_order_acquire) != 0, 0))) {
    services->CheckTaskThingsToDo(context);
    return true;
  }
  if (check.fStatements) {
    if (__builtin_expect(((*check.fStatements + 1) & check.fClockMask) == 0, 0)) {
      services->CheckTaskThingsToDo(context);
      return true;
    }
    ++*check.fStatements;
  }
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
