// Reading and writing what a variable pointer designates (the whole variable, or one
// element of an array or of a row), through the language context that holds it.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

class ILanguageContext;
class VQ7Pointer;

// A copy of the target's value that the caller owns and frees: 0, -2 for a field or table
// pointer or without context, -1 when the variable does not exist, or the element
// access's error.
int ReadPointerTarget(ILanguageContext* context, const VQ7Pointer& pointer, champvar& outValue);
// Assigns the value (handed over: the target takes its contents) to the target: 0 or an
// error as above; on error the caller still owns the value.
int WritePointerTarget(ILanguageContext* context, const VQ7Pointer& pointer, champvar& value);

}  // namespace q7
