// Setting a command's result. A result still undefined, or already of the setter's kind,
// is stored directly; any other result converts through a data source over the result
// cell, whose refusal is reported with the setter's kind.
#pragma once

#include "language/engine/arguments/ArgumentAccess.h"

namespace vkit {
class VJSONValue;
}

namespace q7 {

class VDBQ7TableProxy;

void returnLong(runtimeq7Link* link, sLONG value);
void returnReal(runtimeq7Link* link, Real value);
void returnString(runtimeq7Link* link, const vkit::VString& text);
void returnString(runtimeq7Link* link, const vkit::UniChar* text, sLONG count);
// From a legacy Pascal string: Unicode text in a Unicode database, else a fixed string of
// capacity 255; a fixed-string result keeps its capacity and the text is cut to it.
void returnMacPString(runtimeq7Link* link, const uint8_t* pascalText);
void returnBool(runtimeq7Link* link, bool value);
void returnDate(runtimeq7Link* link, const datum& value);
void returnTime(runtimeq7Link* link, sLONG seconds);
void returnPointer(runtimeq7Link* link, const VQ7Pointer* pointer);
void returnJSONObject(runtimeq7Link* link, vkit::VJSONObject* object);
void returnJSONArray(runtimeq7Link* link, vkit::VJSONArray* array);
// kind: the kind wanted (texts give 33, the legacy pointer 40).
void returnJSONValue(runtimeq7Link* link, const vkit::VJSONValue& value, uint8_t kind);
// A legacy text block: taken over with take (freed on failure), else copied.
void returnMacTextHandle(runtimeq7Link* link, char** block, bool take);
void returnTablePointer(runtimeq7Link* link, VDBQ7TableProxy* table);
void returnFieldPointer(runtimeq7Link* link, VDBQ7TableProxy* table, sWORD field);

}  // namespace q7
