// Values typed by the user (the debugger's editor): a text into an existing cell, or one
// of its elements, in the cell's own kind; an object's contents replaced from JSON text.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// For a two-dimensional array, index names the row (0 to the row count) and rowIndex the
// element within it; otherwise index is the element (-2: the current element number).
void StringToChampVar(const vkit::VString& text, champvar& cv, sLONG index, sLONG rowIndex);
// Replaces the contents of *slot's object from JSON text, keeping the object itself; an
// empty or "null" text releases it. Text that is not a JSON object changes nothing.
void UpdateJSONObject(vkit::VJSONObject** slot, const vkit::VString& text);

}  // namespace q7
