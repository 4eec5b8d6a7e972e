// Case folding for comparing file names and extensions without case (Unicode simple
// folding through ICU), independent of the current language.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {

VString FoldFileNameCase(const VString& text);

}  // namespace vkit
