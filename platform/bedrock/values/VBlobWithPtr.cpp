#include "platform/bedrock/values/VBlobWithPtr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vkit {

VBlobWithPtr::VBlobWithPtr(const void* data, VSize size) {
  if (data && size) fData.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

VError VBlobWithPtr::SetSize(VSize size) {
  try {
    fData.resize(size);
  } catch (const std::bad_alloc&) {
    return VE_MEMORY_FULL;
  } catch (const std::length_error&) {
    return VE_MEMORY_FULL;
  }
  if (size) fIsNull = false;
  return VE_OK;
}

VError VBlobWithPtr::GetData(void* buffer, VSize size, VSize offset, VSize* outCopied) const {
  VSize n = offset >= fData.size() ? 0 : std::min(size, fData.size() - offset);
  if (n) std::memcpy(buffer, fData.data() + offset, n);
  if (outCopied) *outCopied = n;
  return n < size ? VE_STREAM_EOF : VE_OK;
}

VError VBlobWithPtr::PutData(const void* buffer, VSize size, VSize offset) {
  if (size == 0) return VE_OK;
  if (offset > SIZE_MAX - size) return VE_INVALID_PARAMETER;
  if (offset + size > fData.size())
    if (VError err = SetSize(offset + size); err != VE_OK) return err;
  std::memcpy(fData.data() + offset, buffer, size);
  fIsNull = false;
  return VE_OK;
}

}  // namespace vkit

