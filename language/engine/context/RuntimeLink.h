// The call record of one built-in command call, filled by the expression evaluator (or by
// compiled code) and handed to the language context, which dispatches it by number
// through its jump table. Handlers read their arguments and write their result through it.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

struct calcblock;  // the calling method's frame (the interpreter's)
class VDBLanguageContext;

struct runtimeq7Link {
  champvar* fResult = nullptr;   // receives the result; undefined until set
  calcblock* fFrame = nullptr;   // the calling frame, or none
  champvar* fArguments = nullptr;  // argument N is element N-1, evaluated by value
  sLONG fArgumentCount = 0;
  sLONG fCommand = 0;            // catalogue number of the command
  sWORD fPosition = 0;           // read position in the calling formula after the name
  // The context that runs the command (filled by the context's dispatch).
  VDBLanguageContext* fContext = nullptr;
};

// A built-in command's implementation.
using LanguageHandler = void (*)(runtimeq7Link*);

}  // namespace q7
