// The application's request to start again with other start-up parameters: an open that
// cannot go on as asked (a data file that needs recovery, a journal refused) leaves here
// the parameters the next start is to use, in their bag form, with the reason.
#pragma once

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

// Keeps a copy of the parameters; replaces any earlier request.
void RequestRestart(const vkit::VValueBag& parameters, const vkit::VString& reason);
// The parameters of the request (a copy), or none when no restart was asked.
vkit::VRefPtr<vkit::VValueBag> RetainRestartRequest(vkit::VString* outReason = nullptr);
void ClearRestartRequest();

}  // namespace q7
