// Comparison of legacy (Mac code-page) texts as the language compares texts, through the
// current process's collator, and the small services on legacy texts that go with it.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

// Results of CompareStringQ7 and relquelq.
enum : vkit::sLONG { kQ7Equal = 0, kQ7After = 1, kQ7Before = 2 };

// Compares two byte strings: mode 0 orders them (case and accents count); any other mode
// is the like comparison, where b may hold the wildcard "@". 0 equal, 1 a after b,
// 2 a before b. A length of 0 or less is an empty text.
vkit::sLONG CompareStringQ7(const void* a, const void* b, vkit::sLONG lengthA, vkit::sLONG lengthB,
                            vkit::sLONG mode);

// Like comparison of two legacy text cells (kinds 2 and 24); 2 when either is another kind.
vkit::sLONG relquelq(const champvar& a, const champvar& b);
// Whether a legacy text cell counts as empty for like comparison: no text, or only "@".
bool _equalEmptyString(const champvar& text);

// The code of the first character: its byte, or for a two-byte character in a
// double-byte script, lead byte * 256 + trail byte; 0 for an empty text.
vkit::sLONG firstAsciiDoubleByteValue(const void* bytes, vkit::sLONG length);
// Shortens a Pascal string to length bytes (not above its own), without cutting a
// two-byte character in a double-byte script (it may then end shorter).
void _truncate(unsigned char* pstring, vkit::sLONG length);

}  // namespace q7
