// Member access of objects and collections as compiled code does it (a.b, a[i], and
// their writes), and the two private commands that expose it. Errors are language
// errors of compiled mode; each function answers "stop": whether the calling method
// must leave now (the process is aborting or an error is pending).
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

class VDBLanguageContext;

// Language errors of member access.
constexpr sWORD kErrObjectMemberByNumber = -10706;
constexpr sWORD kErrValueNotJSON = -10707;
constexpr sWORD kErrNullCollection = -10708;
constexpr sWORD kErrNegativeIndex = -10712;
constexpr sWORD kErrIndexPastEnd = -10713;
constexpr sWORD kErrCollectionKey = -10714;

// Collections grow on write up to this many elements; a write past it is refused
// (-108) rather than allocating without bound for one absurd index.
constexpr sLONG kMaxCollectionGrowth = sLONG(1) << 24;

// Raises the language error in the context, records it as the process's error and
// answers whether the process is aborting.
bool ThrowCompiledModeError(VDBLanguageContext* context, sWORD number);

// Reads member `key` (a 32-bit position or a text name for an object; an index or
// "length" for a collection) of the object or collection cell into `result`, which is
// overwritten without being freed. A cell of another kind gives false and leaves the
// result alone.
bool do_ObGet(VDBLanguageContext* context, const champvar& object, const champvar& key, champvar& result);

// Writes `value` into member `key` of the object or collection cell. Collections grow
// with nulls up to the index; an undefined value clears nothing in an object and
// stores null in a collection.
bool do_ObSet(VDBLanguageContext* context, const champvar& object, const champvar& key, const champvar& value);

// The private commands "_Q7_OB_GET" (object or collection; text or long) and
// "_Q7_OB_SET" (the same and a value) over their argument cells; missing arguments
// count as undefined.
bool do_Q7_OB_GET(VDBLanguageContext* context, const champvar* arguments, sLONG count, champvar& result);
bool do_Q7_OB_SET(VDBLanguageContext* context, const champvar* arguments, sLONG count);

}  // namespace q7
