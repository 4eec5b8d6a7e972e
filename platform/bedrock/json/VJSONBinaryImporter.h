// Reads the binary form written by VJSONBinaryWriter, in either byte order. Every count is
// checked against what is left in the stream before anything is allocated; damaged data
// fails with VE_STREAM_BAD_DATA (a wrong header with VE_STREAM_BAD_SIGNATURE), pushed on
// the task's error stack, and the out value is then undefined.
#pragma once

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VStream;

class VJSONBinaryImporter : public VObject {
 public:
  static constexpr sLONG kMaxDepth = 1024;

  // Reads from a stream open for reading, from its current position.
  explicit VJSONBinaryImporter(VStream* stream) : fStream(stream) {}
  ~VJSONBinaryImporter() override = default;

  VError GetValue(VJSONValue& out);

  // Reads a value from bytes in memory.
  static VError ReadFromBuffer(const void* data, VSize size, VJSONValue& out);

 private:
  VError _Value(VJSONValue& out, sLONG depth);
  VError _String(VString& out);
  VError _Count(uLONG minBytesEach, uLONG& outCount);

  VStream* fStream;
};

}  // namespace vkit
