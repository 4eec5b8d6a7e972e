// The typed value a text of an XML document stands for: "true" and "false" give a
// Boolean, whole numbers a 32-bit (or, when larger, 64-bit) integer, other numbers a
// real, any other text the text itself; an empty or blank text gives none.
#pragma once

#include "platform/bedrock/values/VValue.h"

namespace vkit {

// A new value owned by the caller, or none.
VValueSingle* ParseXMLValue(const VString& text);

}  // namespace vkit
