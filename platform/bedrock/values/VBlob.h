// A value holding bytes (kind VK_BLOB). Subclasses decide where the bytes live; the
// value operations here work through the byte accessors. A blob has no number or text
// form: it reads as 0 and as the empty text. It compares byte by byte (a shorter blob
// that is a prefix of a longer one sorts first). The stream form is a 64-bit byte
// count followed by the bytes.
#pragma once

#include "platform/bedrock/values/VValue.h"

namespace vkit {

class VBlob : public VValueSingle {
 public:
  using VValueSingle::VValueSingle;
  VBlob* Clone() const override = 0;
  ValueKind GetValueKind() const override { return VK_BLOB; }

  virtual VSize GetSize() const = 0;
  // Grows (with zero bytes) or shrinks the blob; VE_MEMORY_FULL when it cannot.
  virtual VError SetSize(VSize size) = 0;
  // Copies up to size bytes from offset; *outCopied gets what was copied. Reading past
  // the end copies what is there and answers VE_STREAM_EOF.
  virtual VError GetData(void* buffer, VSize size, VSize offset = 0, VSize* outCopied = nullptr) const = 0;
  // Writes size bytes at offset, growing the blob as needed.
  virtual VError PutData(const void* buffer, VSize size, VSize offset = 0) = 0;

  bool IsEmpty() const { return GetSize() == 0; }
  void Clear() { SetSize(0); }

  void SetNull(bool isNull = true) override;
  Real GetReal() const override { return 0; }
  void GetString(VString& out) const override;
  void FromReal(Real) override {}
  void FromString(const VString&) override {}
  // Copies the bytes of another blob; other kinds leave the blob empty.
  void FromValue(const VValueSingle& other) override;

  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;
  // Refuses a count larger than what is left in the stream (VE_STREAM_BAD_DATA).
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;
};

}  // namespace vkit
