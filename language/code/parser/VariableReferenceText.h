// The method code layer's reader of variable references in texts, installed for the
// value layer's pointers (VQ7Pointer::CreateFromString).
#pragma once

#include "language/values/pointers/VariableReferenceReader.h"

namespace q7 {

// The text tokenized with the installed symbols: its first token must be a process,
// local or interprocess variable, followed by nothing or by one or two subscripts
// "{n}" of numeric constants (truncated toward zero).
sWORD ReadVariableReference(const vkit::VString& text, VariableReferenceText& out);

}  // namespace q7
