// Feeds arbitrary bytes to the value bag stream reader: it must refuse or read, never
// crash, read past the end or allocate without bound; what it reads must write back.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/values/VValueBag.h"

using namespace vkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StErrorContextInstaller errors(false, true);
  VPtrStream in(data, size);
  in.OpenReading();
  VValueBag bag;
  if (bag.ReadFromStream(&in) == VE_OK) {
    VPtrStream out;
    out.OpenWriting();
    bag.WriteToStream(&out);
    out.CloseWriting();
  }
  in.CloseReading();
  return 0;
}
