#include "clientserver/VQ7Connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

VQ7Connection::VQ7Connection(int socket, bool serverIsBigEndian, sLONG timeoutMs)
    : fSocket(socket), fSwap(serverIsBigEndian == kIsLittleEndian), fTimeoutMs(timeoutMs) {}

VQ7Connection::~VQ7Connection() {
  if (fSocket >= 0) close(fSocket);
}

bool VQ7Connection::_WriteAll(const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = send(fSocket, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool VQ7Connection::_ReadAll(void* data, size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    pollfd pfd{fSocket, POLLIN, 0};
    int ready = poll(&pfd, 1, fTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;  // time-out or failure
    ssize_t n = recv(fSocket, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

VError VQ7Connection::SendRequest(sWORD request, const std::vector<uBYTE>& body, std::vector<uBYTE>& outReply) {
  outReply.clear();
  if (fSocket < 0 || body.size() > 0x7FFFFFFF) return ThrowError(VE_INVALID_PARAMETER);
  std::lock_guard lock(fMutex);
  uint16_t number = uint16_t(request);
  uint32_t length = uint32_t(body.size());
  if (fSwap) {
    number = ByteSwap(number);
    length = ByteSwap(length);
  }
  uBYTE header[6];
  std::memcpy(header, &number, 2);
  std::memcpy(header + 2, &length, 4);
  if (!_WriteAll(header, sizeof header) || !_WriteAll(body.data(), body.size())) return ThrowError(VE_CS_CONNECTION_LOST);

  uBYTE reply[6];
  if (!_ReadAll(reply, sizeof reply)) return ThrowError(VE_CS_CONNECTION_LOST);
  uint16_t status;
  uint32_t size;
  std::memcpy(&status, reply, 2);
  std::memcpy(&size, reply + 2, 4);
  if (fSwap) {
    status = ByteSwap(status);
    size = ByteSwap(size);
  }
  if (size > kMaxReplySize) return ThrowError(VE_CS_BAD_REPLY);
  std::vector<uBYTE> data(size);
  if (!_ReadAll(data.data(), size)) return ThrowError(VE_CS_CONNECTION_LOST);
  fLastStatus = sWORD(status);
  if (status != 0) return ThrowError(VE_CS_REQUEST_FAILED);
  outReply = std::move(data);
  return VE_OK;
}

}  // namespace q7
