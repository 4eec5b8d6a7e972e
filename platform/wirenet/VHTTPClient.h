// An HTTP client: one plain GET of a URL, answering the status and the body. Only http
// and https are spoken (no other scheme, also not through a redirection, which is not
// followed); the exchange is bounded in time and in body size.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VHTTPClient {
 public:
  explicit VHTTPClient(const VString& url) : fURL(url) {}

  // Sends the request. VE_OK once a response came (whatever its status), else
  // VE_HTTP_CLIENT_FAILED with the reason as its parameter.
  VError Get();
  sLONG GetStatusCode() const { return fStatus; }
  const std::vector<uint8_t>& GetBody() const { return fBody; }

  void SetTimeout(sLONG seconds) { fTimeout = seconds; }
  void SetMaxBodySize(size_t bytes) { fMaxBody = bytes; }

 private:
  VString fURL;
  sLONG fStatus = 0;
  std::vector<uint8_t> fBody;
  sLONG fTimeout = 30;
  size_t fMaxBody = size_t(64) << 20;
};

constexpr VError VE_HTTP_CLIENT_FAILED = VKIT_ERROR(1460);

}  // namespace vkit
