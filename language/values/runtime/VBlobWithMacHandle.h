// A BLOB value whose bytes are a relocatable block of the legacy layer, so that BLOB
// fields and variables kept in blocks become toolbox values without a copy. No block
// means an empty BLOB. The flat and stream forms are a 32-bit length, then the bytes.
#pragma once

#include "platform/bedrock/values/VBlob.h"

namespace q7 {

class VBlobWithMacHandle : public vkit::VBlob {
 public:
  // Takes the block over; a block makes the value not null.
  explicit VBlobWithMacHandle(char** block = nullptr);
  // Copies duplicate the block.
  VBlobWithMacHandle(const VBlobWithMacHandle& other);
  VBlobWithMacHandle& operator=(const VBlobWithMacHandle&) = delete;
  ~VBlobWithMacHandle() override;

  VBlobWithMacHandle* Clone() const override;
  // Duplicates the other's block (none when the duplicate cannot be made) and null flag.
  void FromValueSameKind(const VBlobWithMacHandle& other);
  // Another such BLOB through FromValueSameKind; other values as any BLOB does.
  void FromValue(const vkit::VValueSingle& other) override;

  vkit::VSize GetSize() const override;
  // Resizes, or creates the block when there is none and size > 0.
  vkit::VError SetSize(vkit::VSize size) override;
  // Never past the end; VE_STREAM_EOF when fewer bytes than asked were copied.
  vkit::VError GetData(void* buffer, vkit::VSize size, vkit::VSize offset = 0,
                       vkit::VSize* outCopied = nullptr) const override;
  vkit::VError PutData(const void* buffer, vkit::VSize size, vkit::VSize offset = 0) override;

  // Flat form in machine byte order. LoadFromPtr reads from at most `available` bytes
  // and returns the address after the form, or null (BLOB left empty) when the bytes are
  // short or the block cannot be made.
  const void* LoadFromPtr(const void* data, vkit::VSize available);
  void* WriteToPtr(void* data) const;
  vkit::VSize GetSpace() const { return GetSize() + 4; }

  vkit::VError ReadFromStream(vkit::VStream* stream, vkit::sLONG param = 0) override;
  vkit::VError WriteToStream(vkit::VStream* stream, vkit::sLONG param = 0) const override;

  char** GetHandle() const { return fBlock; }

 private:
  void _FreeBlock();
  char** fBlock = nullptr;
};

}  // namespace q7
