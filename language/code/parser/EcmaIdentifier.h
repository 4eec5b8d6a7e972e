// ECMAScript identifier characters (object member names): ID_Start, "$" and "_" to
// start; ID_Continue, "$", ZWNJ and ZWJ after. Code units are tested one by one, so names
// are made of characters of the basic plane.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

bool IsECMAIdStart(vkit::UniChar c);
bool IsECMAIdContinue(vkit::UniChar c);

}  // namespace q7
