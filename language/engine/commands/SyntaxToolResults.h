// Argument and result of the syntax tooling commands.
#pragma once

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

// Argument 1 as text; empty when missing or not convertible.
inline vkit::VString GetSyntaxTextArgument(runtimeq7Link* link) {
  vkit::VString text;
  if (HasArgument(link, 1)) GetStringParam(link, 1, text);
  return text;
}

inline void ReturnSyntaxBool(runtimeq7Link* link, bool value) { returnBool(link, value); }
inline void ReturnSyntaxText(runtimeq7Link* link, const vkit::VString& text) { returnString(link, text); }

}  // namespace q7
