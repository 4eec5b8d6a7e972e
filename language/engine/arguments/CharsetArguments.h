// The character-set and line-ending arguments of the text-conversion commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/text/CharSet.h"

namespace q7 {

// A text argument is a character-set name; a number is an IANA MIBenum, or else the
// toolbox's own code (given as its MIBenum's set when it has one).
vkit::CharSet GetCharsetParameter(runtimeq7Link* link, sLONG n);
// For the Unicode sets (codes 1, 2, 3, 4 and 7): the size of a byte-order mark at the
// start of the bytes, the set becoming the one the mark names; 0 otherwise.
sLONG GetBOMSizeIfUnicodeAndAdjustCharSet(vkit::CharSet& ioCharSet, const void* bytes, sLONG length);
// The language's line-ending codes (1 to 4) as the toolbox's modes; anything else is 1.
sLONG GetCarriageReturnModeParameter(runtimeq7Link* link, sLONG n);

}  // namespace q7
