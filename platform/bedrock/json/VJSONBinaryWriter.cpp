#include "platform/bedrock/json/VJSONBinaryWriter.h"

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace vkit {

VError VJSONBinaryWriter::_Value(const VJSONValue& value, VStream* stream, sLONG depth) {
  JSONType type = value.GetType();
  stream->PutByte(uint8_t(type));
  switch (type) {
    case JSON_number: return stream->PutReal(value.GetNumber());
    case JSON_string: return stream->PutString(value.GetString());
    case JSON_object:
    case JSON_array: {
      const void* container = type == JSON_object ? static_cast<const void*>(value.GetObject())
                                                  : static_cast<const void*>(value.GetArray());
      if (std::find(fVisiting.begin(), fVisiting.end(), container) != fVisiting.end()) return VE_JSON_CYCLE;
      if (depth >= kMaxDepth) return VE_JSON_TOO_DEEP;
      fVisiting.push_back(container);
      VError err = VE_OK;
      if (const VJSONObject* object = value.GetObject()) {
        stream->PutLong(object->GetPropertyCount());
        for (const VJSONObject::Property& p : *object) {
          stream->PutString(p.fName);
          if ((err = _Value(p.fValue, stream, depth + 1)) != VE_OK) break;
        }
      } else {
        const VJSONArray* array = value.GetArray();
        stream->PutLong(array->GetCount());
        for (const VJSONValue& e : *array)
          if ((err = _Value(e, stream, depth + 1)) != VE_OK) break;
      }
      fVisiting.pop_back();
      return err != VE_OK ? err : stream->GetLastError();
    }
    default: return stream->GetLastError();
  }
}

VError VJSONBinaryWriter::WriteValue(const VJSONValue& value, VStream* stream) {
  if (!stream) return ThrowError(VE_INVALID_PARAMETER);
  const bool savedSwap = stream->NeedSwap();
  bool little = kIsLittleEndian;
  if (fOptions & kJSONBinaryLittleEndian) little = true;
  else if (fOptions & kJSONBinaryBigEndian) little = false;
  stream->SetLittleEndian(little);
  const uint8_t header[6] = {'J', 'S', 'N', 'B', uint8_t(little ? 'L' : 'B'), kVersion};
  stream->PutData(header, sizeof header);
  fVisiting.clear();
  VError err = _Value(value, stream, 0);
  fVisiting.clear();
  stream->SetNeedSwap(savedSwap);
  if (err == VE_OK) err = stream->GetLastError();
  return err == VE_OK ? VE_OK : ThrowError(err);
}

VError VJSONBinaryWriter::WriteToBuffer(const VJSONValue& value, std::vector<uint8_t>& out) {
  VPtrStream stream;
  stream.OpenWriting();
  VError err = WriteValue(value, &stream);
  stream.CloseWriting();
  out = err == VE_OK ? stream.StealData() : std::vector<uint8_t>();
  return err;
}

}  // namespace vkit
