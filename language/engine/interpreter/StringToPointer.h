// A variable pointer from its text form ("$name", "<>name{3}", "name"), as plug-ins hand
// variables over by name.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;
class VQ7Pointer;

constexpr int kStringToPointerBadIndex = 77;

// 0, with *outPointer a new pointer (a reference for the caller) to the variable, or null
// for an empty name or one longer than a token name holds; 77 for an index that is not
// decimal digits closed by "}" (no pointer).
int stringtoptr(ILanguageContext* context, const vkit::VString& text, VQ7Pointer** outPointer);

}  // namespace q7
