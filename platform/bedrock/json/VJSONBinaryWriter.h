// Writes a JSON value in the toolbox's compact binary form, which keeps everything the
// value holds (undefined included) and reads back exactly (VJSONBinaryImporter):
//   header: the bytes "JSNB", a byte-order byte ('L' or 'B'), a version byte (1);
//   value:  a JSONType byte, then for a number 8 bytes (IEEE double), for a string a
//           32-bit count of UTF-16 units and the units, for an array a 32-bit count and
//           the elements, for an object a 32-bit count and (name as a string, value) pairs.
// Multi-byte numbers are in the byte order named in the header.
#pragma once

#include <vector>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VStream;
class VJSONObject;
class VJSONArray;

enum EJSONBinaryOptions : uLONG {
  kJSONBinaryLittleEndian = 64,  // without either bit: the machine's order
  kJSONBinaryBigEndian = 128,
};

class VJSONBinaryWriter : public VObject {
 public:
  static constexpr sLONG kMaxDepth = 1024;
  static constexpr uint8_t kVersion = 1;

  explicit VJSONBinaryWriter(uLONG options = kJSONBinaryLittleEndian) : fOptions(options) {}
  ~VJSONBinaryWriter() override = default;

  // Writes the header and the value into a stream open for writing. A value that contains
  // itself fails with VE_JSON_CYCLE. The stream's byte-swap flag is restored afterwards.
  VError WriteValue(const VJSONValue& value, VStream* stream);
  // The same into a byte buffer.
  VError WriteToBuffer(const VJSONValue& value, std::vector<uint8_t>& out);

 private:
  VError _Value(const VJSONValue& value, VStream* stream, sLONG depth);

  uLONG fOptions;
  std::vector<const void*> fVisiting;
};

}  // namespace vkit
