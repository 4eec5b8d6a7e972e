// Small methods of numbers run from their steps in one compact loop: a method whose every
// step (VMethodPlan::Steps) is a condition or a parameter store made of number constants,
// parameters and calls (a recursive function of numbers, say). No statement loop is set
// up for such a method, and the calls it makes to methods of the same kind go from step
// to step straight. A line of calls whose value is not a number is finished where it
// stands the compiled line's general way, and the method goes on here. Anything else (a
// simple step's operand that is no number, an error, an edit of the code, a stop) hands the
// method over to the statement loop at a statement boundary, which runs the rest as it
// would have run the whole.
#pragma once

#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

// Whether a step is of the kind the compact loop runs; params: raised to the highest
// parameter the step names.
bool IsTinyStep(const VStep& step, sLONG& params);

// Runs a method of such steps (VMethodPlan::Tiny, `first` and `edits` as it gave them) in
// `frame`, which is current and holds every parameter the steps name; outer: the loop
// that calls it, whose set-up the run shares. 0 or the error, as RunCalledMethod.
sWORD RunTinyMethod(calcblock& frame, VQ7Tokens* code, const VStep* steps, sLONG first, uint32_t edits,
                    const cctLink& outer);

// The statement loop taking over link's method at `line` (0: its end); checked: the task
// check of the line is done. 0 or the error.
sWORD ContinueMethod(cctLink& link, sLONG line, bool checked);
// The same once the statement at `line` has run (next: the line after it): what the loop
// does after a statement first (the stop test, an error's report).
sWORD ContinueAfterStatement(cctLink& link, sLONG line, sLONG next);

}  // namespace q7
