// Form object arguments: "*" and an object name, or the variable or field an object
// shows, turned into a form object reference; the first matching object of the form the
// calling frame runs for.
#pragma once

#include "language/engine/arguments/VFormObjectRef.h"
#include "language/engine/context/RuntimeLink.h"

namespace q7 {

// The reference of the first arguments (a reference for the caller), null without
// arguments; outNext: the index of the next argument (3 after "*" and a name, else 2).
VFormObjectRef* ParseFirstFormObjectRefParam(runtimeq7Link* link, sLONG* outNext);
// The reference read from the target at entry ioIndex (counted from 0), retained, and the
// first object of the frame's form that matches it (none: frames do not run for forms
// yet, so no object is found). Null when the frame has no form.
VFormObjectRef* RetainFindFirstFormObjectRef(runtimeq7Link* link, void** outFirstObject, sLONG* ioIndex);
void* FindFirstFormObject(runtimeq7Link* link, sLONG* ioIndex);

}  // namespace q7
