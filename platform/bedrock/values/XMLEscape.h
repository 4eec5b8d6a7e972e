// Text escaped for XML: '&', '<', '>' always; in attributes also '"' and the line ends and
// tabs a parser would turn into spaces; a carriage return everywhere.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {

void AppendXMLEscaped(VString& out, const VString& text, bool inAttribute);

}  // namespace vkit
