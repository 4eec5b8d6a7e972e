// The JSON commands: JSON text to and from values and arrays, file pointers, schema
// validation, the properties of objects, copies, new objects and collections.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_JSONStringify(runtimeq7Link* link);
void do_JSONStringifyArray(runtimeq7Link* link);
void do_JSONParse(runtimeq7Link* link);
void do_JSONParseArray(runtimeq7Link* link);
void do_JSONResolvePointers(runtimeq7Link* link);
void do_JSONValidate(runtimeq7Link* link);
void do_JSONGet(runtimeq7Link* link);
void do_JSONGetArray(runtimeq7Link* link);
void do_JSONGetType(runtimeq7Link* link);
void do_JSONIsDefined(runtimeq7Link* link);
void do_JSONIsEmpty(runtimeq7Link* link);
void do_JSONGetPropertyNames(runtimeq7Link* link);
void do_JSONSet(runtimeq7Link* link);
void do_JSONSetNull(runtimeq7Link* link);
void do_JSONSetArray(runtimeq7Link* link);
void do_JSONRemove(runtimeq7Link* link);
void do_JSONCopy(runtimeq7Link* link);
void do_OBNew(runtimeq7Link* link);
void do_NewJSONArray(runtimeq7Link* link);

}  // namespace q7
