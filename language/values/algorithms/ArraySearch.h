// Finding a value in an array: sequentially, or by binary search when the caller says the
// array is sorted; "@" in a text key is the wildcard.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageContext;

// Result code (0, -2 nothing to compare or no conversion, -7 negative start). foundIndex
// receives the element number or -1; count (optional) the number of matches; found
// (optional) whether the value was found, in which case a binary search leaves the
// insertion point in foundIndex even when nothing matches.
int FindCVInArray(const champvar& array, const champvar& value, sLONG start, sLONG& foundIndex, sLONG* count,
                  ILanguageContext* context, bool sorted, bool ascending, bool* found);

// Exact sequential searches; the element number or -1.
sLONG FindLongInArray(const champvar& array, sLONG value, sLONG start);
sLONG FindShortInArray(const champvar& array, sWORD value, sLONG start);
sLONG FindRealInArray(const champvar& array, Real value, sLONG start);
// Text searches in legacy text, fixed-length string and Unicode text arrays.
sLONG FindStringInArray(const champvar& array, const vkit::VString& text, sLONG start, ILanguageContext* context);
sLONG FindStringInArray(const champvar& array, const uint8_t* pascalText, sLONG start, ILanguageContext* context);

}  // namespace q7
