// A process's connection to the server over a connected stream socket: one request at a
// time, each a header (16-bit request number, 32-bit body length) and the body, answered
// by a header (16-bit status, 32-bit body length) and the reply body. Header integers are
// in the server's byte order, told at construction.
#pragma once

#include <mutex>

#include "app/processes/IQ7RequestChannel.h"

namespace q7 {

class VQ7Connection : public IQ7RequestChannel {
 public:
  // Longest reply body accepted; a longer one is refused as malformed.
  static constexpr vkit::uLONG kMaxReplySize = 64u << 20;

  // Takes the socket (closed by the destructor). serverIsBigEndian: the server's byte order.
  VQ7Connection(int socket, bool serverIsBigEndian, vkit::sLONG timeoutMs = 30000);
  ~VQ7Connection() override;

  bool PeerNeedsSwap() const override { return fSwap; }
  // VE_OK and the reply body when the server answered status 0; VE_CS_REQUEST_FAILED with a
  // non-zero status; VE_CS_CONNECTION_LOST or VE_CS_BAD_REPLY otherwise (errors thrown).
  vkit::VError SendRequest(vkit::sWORD request, const std::vector<vkit::uBYTE>& body,
                           std::vector<vkit::uBYTE>& outReply) override;
  vkit::sWORD GetLastStatus() const override { return fLastStatus; }

 private:
  bool _WriteAll(const void* data, size_t size);
  bool _ReadAll(void* data, size_t size);

  int fSocket;
  bool fSwap;
  vkit::sLONG fTimeoutMs;
  std::mutex fMutex;  // one request at a time
  vkit::sWORD fLastStatus = 0;
};

constexpr vkit::VError VE_CS_CONNECTION_LOST = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 1);
constexpr vkit::VError VE_CS_BAD_REPLY = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 2);
constexpr vkit::VError VE_CS_REQUEST_FAILED = vkit::MAKE_VERROR(vkit::FourCC("q7cs"), 3);

}  // namespace q7
