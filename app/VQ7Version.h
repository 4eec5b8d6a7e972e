// The version of the program, as it prints it and as it stamps what it writes.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// "Q7 <major>.<minor>.<patch>"
vkit::VString GetVersionText();

}  // namespace q7
