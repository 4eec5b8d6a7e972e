// Errors of the Markup library beyond the parse error of the toolbox (VE_XML_PARSE).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

// A bag cannot be written as XML: a name that is not an XML name, or a text holding a
// character that XML 1.0 cannot carry.
constexpr VError VE_XML_CANNOT_WRITE = VKIT_ERROR(1311);

}  // namespace vkit
