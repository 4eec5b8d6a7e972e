#include "platform/dbq7/DBQ7BagBytes.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

VError BagToBytes(const VValueBag& bag, std::vector<uint8_t>& out) {
  VPtrStream st;
  st.SetLittleEndian(true);
  VError err = st.OpenWriting();
  if (err == VE_OK) err = bag.WriteToStream(&st);
  st.CloseWriting();
  out = st.StealData();
  return err;
}

VError BagFromBytes(const void* data, size_t size, VValueBag** outBag) {
  *outBag = nullptr;
  if (size == 0) return VE_OK;
  VPtrStream st(data, size);
  VError err = st.OpenReading();
  VValueBagPtr bag = AdoptRef(new VValueBag());
  if (err == VE_OK) err = bag->ReadFromStream(&st);
  st.CloseReading();
  if (err != VE_OK) return ThrowError(VE_DBQ7_BAD_STREAM, VString("extra properties"));
  *outBag = bag.Forget();
  return VE_OK;
}

}  // namespace vkit
