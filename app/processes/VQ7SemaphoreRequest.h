// Request 88: named semaphores held on the server, for a remote client's global names. The
// body is the name (the toolbox string form), the operation, and for a take with time-out
// the time-out; integers in the server's byte order. The reply is one 32-bit integer.
#pragma once

#include <vector>

#include "app/processes/IQ7RequestChannel.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7SemaphoreRequest {
 public:
  static constexpr vkit::sWORD kRequestNumber = 88;
  enum EOperation : vkit::uBYTE { eTake = 0, eTakeWithTimeout = 1, eGetOwner = 2, eClear = 3 };

  // The request body; swap: the server's byte order differs from ours.
  static std::vector<vkit::uBYTE> EncodeBody(const vkit::VString& name, EOperation operation, vkit::sLONG timeoutMs,
                                              bool swap);
  // The reply's integer; false when the reply is too short to hold one.
  static bool DecodeReply(const std::vector<vkit::uBYTE>& reply, bool swap, vkit::sLONG& outValue);
  // Sends the request and reads the reply; false when there is no reply (no connection,
  // failed request, short reply).
  static bool Send(IQ7RequestChannel* channel, const vkit::VString& name, EOperation operation,
                   vkit::sLONG timeoutMs, vkit::sLONG& outValue);
};

}  // namespace q7
