// The handlers of the XML options, Base64 and XML decode commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_SetXMLEncodingOptions(runtimeq7Link* link);
void do_GetXMLEncodingOptions(runtimeq7Link* link);
void do_Encode(runtimeq7Link* link);  // 895 encode, 896 decode
void do_XMLDecode(runtimeq7Link* link);

}  // namespace q7
