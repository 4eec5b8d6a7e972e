// Array and BLOB arguments that a command changes in place: the storage of the array or
// BLOB an argument designates (a whole variable, created when missing, or a parameter),
// its resizing and kind checks, and the BLOB's block, with errors reported as commands
// report them.
#pragma once

#include "language/engine/arguments/ArgumentAccess.h"

namespace q7 {

// The cell of the array or BLOB variable (or parameter) argument n designates; a variable
// not assigned yet is created undefined. Null for any other argument.
champvar* GetArrayArgumentStorage(runtimeq7Link* link, sLONG n);

// Resizes to size elements of the kind (texts: Unicode texts in a Unicode database, else
// legacy texts); a refusal is reported with the array kind and action 62.
bool ResizeArrayForKindAndReport(champvar& array, runtimeq7Link* link, sLONG size, uint8_t kind, sWORD width,
                                 bool clear);
// Whether the array takes values of the kind; otherwise 73 (numbers), 72 (pointers) or 52.
bool CompatibleKindAndReport(runtimeq7Link* link, const champvar& array, uint8_t kind);
// Argument n designates a BLOB; otherwise, with clear the value is cleared to an empty BLOB
// (true when that worked), without it a wrong-kind error is reported.
bool IsValidBlobAndReport(runtimeq7Link* link, sLONG n, bool clear);

}  // namespace q7
