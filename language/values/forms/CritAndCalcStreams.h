// Two small binary forms that other formats embed: a field reference (table, field and
// the subtable path from the main table) and a token formula, written to and read from
// toolbox streams in the stream's byte order.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/streams/VStream.h"

namespace q7 {

class VDBQ7TableProxy;

constexpr sLONG kMaxCritPath = 5;

// A null table writes the single 0.
vkit::VError wWriteCritToStream(vkit::VStream& stream, const VDBQ7TableProxy* table, sWORD field);
// table and field are none and 0 unless a reference to a running table was read. The
// stream's error, or "vkit"/1 for a path longer than 5.
vkit::VError wReadCritFromStream(vkit::VStream& stream, sLONG version, VDBQ7TableProxy** table, sWORD* field);

// The formula's block (none writes length 0). The block is swapped in place while a
// swapping stream writes it and restored afterwards.
vkit::VError wWriteCalcToStream(vkit::VStream& stream, char** formula);
// A new block the caller owns (an empty one for length 0); the stream's error, or
// "vkit"/100 when the block cannot be allocated.
vkit::VError wReadCalcFromStream(vkit::VStream& stream, sLONG version, char*** formula);

}  // namespace q7
