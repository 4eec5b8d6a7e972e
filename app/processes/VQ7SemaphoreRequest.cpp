#include "app/processes/VQ7SemaphoreRequest.h"

#include <cstring>

#include "platform/bedrock/streams/VPtrStream.h"

namespace q7 {

using namespace vkit;

std::vector<uBYTE> VQ7SemaphoreRequest::EncodeBody(const VString& name, EOperation operation, sLONG timeoutMs,
                                                   bool swap) {
  VPtrStream stream;
  stream.OpenWriting();
  stream.SetNeedSwap(swap);
  name.WriteToStream(&stream);
  stream.PutByte(operation);
  if (operation == eTakeWithTimeout) stream.PutLong(timeoutMs);
  stream.CloseWriting();
  return stream.StealData();
}

bool VQ7SemaphoreRequest::DecodeReply(const std::vector<uBYTE>& reply, bool swap, sLONG& outValue) {
  if (reply.size() < sizeof(uLONG)) return false;
  uLONG raw;
  std::memcpy(&raw, reply.data(), sizeof raw);
  outValue = sLONG(swap ? ByteSwap(raw) : raw);
  return true;
}

bool VQ7SemaphoreRequest::Send(IQ7RequestChannel* channel, const VString& name, EOperation operation,
                               sLONG timeoutMs, sLONG& outValue) {
  outValue = 0;
  if (!channel) return false;
  bool swap = channel->PeerNeedsSwap();
  std::vector<uBYTE> reply;
  if (channel->SendRequest(kRequestNumber, EncodeBody(name, operation, timeoutMs, swap), reply) != VE_OK) return false;
  return DecodeReply(reply, swap, outValue);
}

}  // namespace q7
