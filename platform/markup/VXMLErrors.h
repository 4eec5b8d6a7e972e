// Errors of the Markup library beyond the parse error of the toolbox (VE_XML_PARSE).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

// A bag cannot be written as XML: a name that is not an XML name, or a text holding a
// character that XML 1.0 cannot carry.
constexpr VError VE_XML_CANNOT_WRITE = VKIT_ERROR(1311);
// The XML library module, which documents beyond the plain ones need, cannot be loaded
// (its text names the files tried and why each failed).
constexpr VError VE_XML_LIBRARY_NOT_LOADED = VKIT_ERROR(1312);

}  // namespace vkit
