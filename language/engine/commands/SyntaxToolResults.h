// Argument and result cells of the syntax tooling commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

// Argument 1 as text; empty when missing or not convertible.
inline vkit::VString GetSyntaxTextArgument(const runtimeq7Link* link) {
  vkit::VString text;
  if (link->fArgumentCount > 0 && link->fArguments) CVToString(link->fArguments[0], text);
  return text;
}

inline void ReturnSyntaxBool(runtimeq7Link* link, bool value) {
  if (!link->fResult) return;
  BuildEmptyCV(kCV_Boolean, 0, *link->fResult);
  link->fResult->SetBool(value);
}

inline void ReturnSyntaxText(runtimeq7Link* link, const vkit::VString& text) {
  if (link->fResult) VStringToCV(text, *link->fResult);
}

}  // namespace q7
