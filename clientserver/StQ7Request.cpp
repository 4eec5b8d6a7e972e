#include "clientserver/StQ7Request.h"

#include "clientserver/VQ7Connection.h"

namespace q7 {

using namespace vkit;

StQ7Request::StQ7Request(IQ7RequestChannel* channel, sWORD number)
    : fChannel(channel), fNumber(number), fReply(std::make_unique<VPtrStream>()) {
  fBody.OpenWriting();
  fBody.SetNeedSwap(channel && channel->PeerNeedsSwap());
}

sWORD StQ7Request::Send() {
  fError = kErrQ7_RequestWithoutReply;
  if (!fChannel || fBody.GetLastError() != VE_OK) return fError;
  fBody.CloseWriting();
  const VError err = fChannel->SendRequest(fNumber, fBody.StealData(), fReplyBytes);
  if (err == VE_OK) {
    fError = 0;
  } else if (sWORD status = fChannel->GetLastStatus(); err == VE_CS_REQUEST_FAILED && status != 0) {
    fError = status;
  }
  fReply = std::make_unique<VPtrStream>(fReplyBytes.data(), fReplyBytes.size());
  fReply->OpenReading();
  fReply->SetNeedSwap(fChannel->PeerNeedsSwap());
  return fError;
}

}  // namespace q7
