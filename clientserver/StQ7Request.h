// One request on a process's channel as the calling layers write it: the body goes into the
// output stream, Send sends it and receives the reply, whose body is then read from the
// input stream. Both streams use the connection's byte order. The layer that sends a
// request owns its body; Q7RequestNumbers.h numbers them.
#pragma once

#include <memory>

#include "app/processes/IQ7RequestChannel.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace q7 {

// The error of a request that got no reply (no connection, connection lost, malformed reply).
constexpr vkit::sWORD kErrQ7_RequestWithoutReply = -10002;

class StQ7Request {
 public:
  StQ7Request(IQ7RequestChannel* channel, vkit::sWORD number);
  StQ7Request(const StQ7Request&) = delete;
  StQ7Request& operator=(const StQ7Request&) = delete;

  vkit::VStream* GetOutputStream() { return &fBody; }
  // Sends the body; the result is GetErrorQ7().
  vkit::sWORD Send();
  // 0 when the server answered with success; the server's status when it refused; else
  // kErrQ7_RequestWithoutReply. Not sent yet: kErrQ7_RequestWithoutReply.
  vkit::sWORD GetErrorQ7() const { return fError; }
  // The reply body (empty until a successful Send).
  vkit::VStream* GetInputStream() { return fReply.get(); }

 private:
  vkit::VRefPtr<IQ7RequestChannel> fChannel;
  vkit::sWORD fNumber;
  vkit::sWORD fError = kErrQ7_RequestWithoutReply;
  vkit::VPtrStream fBody;
  std::vector<vkit::uBYTE> fReplyBytes;
  std::unique_ptr<vkit::VPtrStream> fReply;
};

}  // namespace q7
