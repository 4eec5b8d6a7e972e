// The call record of one built-in command call: result cell, calling frame, argument
// cells, count, command number and the read position just after the command's name.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

struct calcblock;

struct runtimeq7Link {
  champvar* fResult = nullptr;  // none when the command runs as a statement
  calcblock* fFrame = nullptr;
  champvar* fArguments = nullptr;  // evaluated by value, owned by the interpreter
  sLONG fArgumentCount = 0;
  sWORD fCommand = 0;
  sWORD fPosition = 0;
};

}  // namespace q7
