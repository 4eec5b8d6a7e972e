// A process's connection to the server as the process layer uses it: one request, its
// reply. The client/server connection layer implements it; each process has its own.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class IQ7RequestChannel : public vkit::VRefCountedObject {
 public:
  // Whether integers must be byte-swapped for the server (the peers' byte orders differ).
  virtual bool PeerNeedsSwap() const = 0;
  // Sends the request and waits for the reply body; VE_OK on success, the reply body then
  // in outReply. Any other result means no reply.
  virtual vkit::VError SendRequest(vkit::sWORD request, const std::vector<vkit::uBYTE>& body,
                                   std::vector<vkit::uBYTE>& outReply) = 0;
  // The status of the last reply the server sent (0 success, else its error number).
  virtual vkit::sWORD GetLastStatus() const { return 0; }
};

}  // namespace q7
