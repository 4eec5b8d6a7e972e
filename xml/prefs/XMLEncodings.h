// Encoding names as the XML writers take them: the byte order mark each writes, and the
// character set of a name (UTF-16 and UTF-32 in the machine's byte order).
#pragma once

#include <string>

#include "platform/bedrock/text/CharSet.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// 3 for "UTF-8", 2 for "UTF-16", 4 for "UTF-32", "UCS4", "UCS-4" and "UCS_4" (in any case),
// 0 for the others.
size_t XMLByteOrderMarkSize(const vkit::VString& encoding);
// The mark itself (empty for the encodings without one).
std::string XMLByteOrderMark(const vkit::VString& encoding);
// The character set of the name; VTC_UNKNOWN for a name no converter knows.
vkit::CharSet XMLCharSetOf(const vkit::VString& encoding);

}  // namespace q7
