#include "platform/bedrock/json/VJSONBinaryImporter.h"

#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONBinaryWriter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace vkit {

VError VJSONBinaryImporter::_Count(uLONG minBytesEach, uLONG& outCount) {
  sLONG n = fStream->GetLong();
  if (VError e = fStream->GetLastError()) return e == VE_STREAM_EOF ? VE_STREAM_BAD_DATA : e;
  // Each element takes at least minBytesEach bytes: a larger count cannot be true.
  if (n < 0 || sLONG8(n) * minBytesEach > fStream->GetBytesLeft()) return VE_STREAM_BAD_DATA;
  outCount = uLONG(n);
  return VE_OK;
}

VError VJSONBinaryImporter::_String(VString& out) {
  VError err = fStream->GetString(out);  // checks its count against what is left
  return err == VE_STREAM_EOF ? VE_STREAM_BAD_DATA : err;
}

VError VJSONBinaryImporter::_Value(VJSONValue& out, sLONG depth) {
  uint8_t type = fStream->GetByte();
  if (VError e = fStream->GetLastError()) return e == VE_STREAM_EOF ? VE_STREAM_BAD_DATA : e;
  switch (type) {
    case JSON_null: case JSON_false: case JSON_true: case JSON_undefined:
      out = VJSONValue(JSONType(type));
      return VE_OK;
    case JSON_number: {
      Real r = fStream->GetReal();
      if (VError e = fStream->GetLastError()) return e == VE_STREAM_EOF ? VE_STREAM_BAD_DATA : e;
      out = VJSONValue(r);
      return VE_OK;
    }
    case JSON_string: {
      VString s;
      if (VError e = _String(s)) return e;
      out = VJSONValue(std::move(s));
      return VE_OK;
    }
    case JSON_array: {
      if (depth >= kMaxDepth) return VE_STREAM_BAD_DATA;
      uLONG count;
      if (VError e = _Count(1, count)) return e;
      VRefPtr<VJSONArray> array = AdoptRef(new VJSONArray);
      array->Reserve(VIndex(count));
      for (uLONG i = 0; i < count; ++i) {
        VJSONValue v;
        if (VError e = _Value(v, depth + 1)) return e;
        array->Push(std::move(v));
      }
      out = VJSONValue(array.Get());
      return VE_OK;
    }
    case JSON_object: {
      if (depth >= kMaxDepth) return VE_STREAM_BAD_DATA;
      uLONG count;
      if (VError e = _Count(5, count)) return e;  // a name's count and a type byte at least
      VRefPtr<VJSONObject> object = AdoptRef(new VJSONObject);
      object->fProperties.reserve(count);
      for (uLONG i = 0; i < count; ++i) {
        VString name;
        if (VError e = _String(name)) return e;
        VJSONValue v;
        if (VError e = _Value(v, depth + 1)) return e;
        object->_SetFresh(std::move(name), std::move(v));
      }
      out = VJSONValue(object.Get());
      return VE_OK;
    }
    default:
      return VE_STREAM_BAD_DATA;
  }
}

VError VJSONBinaryImporter::GetValue(VJSONValue& out) {
  out.SetUndefined();
  if (!fStream) return ThrowError(VE_INVALID_PARAMETER);
  uint8_t header[6] = {};
  if (fStream->GetBytes(header, sizeof header) != VE_OK) return ThrowError(VE_STREAM_BAD_DATA);
  if (std::memcmp(header, "JSNB", 4) != 0 || (header[4] != 'L' && header[4] != 'B'))
    return ThrowError(VE_STREAM_BAD_SIGNATURE);
  if (header[5] != VJSONBinaryWriter::kVersion) return ThrowError(VE_STREAM_BAD_DATA);
  const bool savedSwap = fStream->NeedSwap();
  fStream->SetLittleEndian(header[4] == 'L');
  VJSONValue result;
  VError err = _Value(result, 0);
  fStream->SetNeedSwap(savedSwap);
  if (err != VE_OK) return ThrowError(err);
  out = std::move(result);
  return VE_OK;
}

VError VJSONBinaryImporter::ReadFromBuffer(const void* data, VSize size, VJSONValue& out) {
  VPtrStream stream(data, size);
  stream.OpenReading();
  VError err = VJSONBinaryImporter(&stream).GetValue(out);
  stream.CloseReading();
  return err;
}

}  // namespace vkit
