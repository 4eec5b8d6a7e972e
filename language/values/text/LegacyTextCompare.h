// Comparison of legacy (Mac code-page) texts as the language compares texts, through the
// current process's collator, and the small services on legacy texts that go with it.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Results of CompareStringQ7 and relquelq.
enum : vkit::sLONG { kQ7Equal = 0, kQ7After = 1, kQ7Before = 2 };

// Compares two byte strings: mode 0 orders them (case and accents count); any other mode
// is the like comparison, where b may hold the wildcard "@". 0 equal, 1 a after b,
// 2 a before b. A length of 0 or less is an empty text.
vkit::sLONG CompareStringQ7(const void* a, const void* b, vkit::sLONG lengthA, vkit::sLONG lengthB,
                            vkit::sLONG mode);

// A legacy text value as the value cell holds it: kind 2 (a block, or none, and its
// stored length; a negative length means the block's size) or kind 24 (a Pascal string).
// The overloads on cells come with the value cell.
struct LegacyTextValue {
  vkit::sLONG fKind = 2;
  const unsigned char* fData = nullptr;  // kind 2: the block or none; kind 24: the Pascal string
  vkit::sLONG fLength = 0;               // kind 2: the stored length
  vkit::sLONG fBlockSize = 0;            // kind 2: the block's size

  static LegacyTextValue Text(const void* block, vkit::sLONG length, vkit::sLONG blockSize) {
    return {2, static_cast<const unsigned char*>(block), length, blockSize};
  }
  static LegacyTextValue ShortString(const unsigned char* pstring) { return {24, pstring, 0, 0}; }
};

// Like comparison of two legacy text values (kinds 2 and 24); 2 when either is another kind.
vkit::sLONG relquelq(const LegacyTextValue& a, const LegacyTextValue& b);
// Whether a legacy text value counts as empty for like comparison: no text, or only "@".
bool _equalEmptyString(const LegacyTextValue& text);

// The code of the first character: its byte, or for a two-byte character in a
// double-byte script, lead byte * 256 + trail byte; 0 for an empty text.
vkit::sLONG firstAsciiDoubleByteValue(const void* bytes, vkit::sLONG length);
// Shortens a Pascal string to length bytes (not above its own), without cutting a
// two-byte character in a double-byte script (it may then end shorter).
void _truncate(unsigned char* pstring, vkit::sLONG length);

}  // namespace q7
