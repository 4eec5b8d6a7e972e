// Values as one-line texts for the debugger's panes, the debug log, the field editor and
// the pasteboard: a cell, one of its elements or a whole array; the names of kinds, sizes
// in bytes, legacy pointers and JSON values.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// Element indexes: the whole array, and the array's current element number.
constexpr sLONG kWholeArray = -1;
constexpr sLONG kCurrentElementNumber = -2;

// Presentation flags.
constexpr unsigned kShowQuotes = 1;     // texts in double quotes
constexpr unsigned kShowHex = 2;        // 16/32-bit integers and BLOB bytes in hexadecimal
constexpr unsigned kShowKindName = 4;   // the kind's name in front
constexpr unsigned kShowCurrent = 8;    // a whole array with its current element number

// The cell (or one element, or one BLOB byte) as text; context may be null.
void wChampVarToString(const champvar& cv, sLONG index, vkit::VString& out, unsigned flags,
                       ILanguageContext* context);
// The display name of a kind; length is appended for the string kinds 0, 21 and 24.
void TypeKindToString(uint8_t kind, sLONG length, vkit::VString& out);
// Below 10240 in bytes, above in kilobytes, through the localized number patterns.
void MemSizeToString(uint64_t size, vkit::VString& out);
// A legacy pointer record (42 bytes; none gives the text of no pointer).
void wPointerToString(const void* legacyPointer, vkit::VString& out, ILanguageContext* context);
// JSON text of a value (pretty unless compact); errors become a localized description.
void GetJSONValueDescription(const vkit::VJSONValue& value, bool compact, vkit::VString& out);

}  // namespace q7
