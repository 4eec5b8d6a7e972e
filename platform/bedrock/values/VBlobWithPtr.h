// A blob whose bytes live in memory, owned by the value.
#pragma once

#include <vector>

#include "platform/bedrock/values/VBlob.h"

namespace vkit {

class VBlobWithPtr : public VBlob {
 public:
  VBlobWithPtr() = default;
  // Copies size bytes from data.
  VBlobWithPtr(const void* data, VSize size);
  explicit VBlobWithPtr(std::vector<uint8_t> data) : fData(std::move(data)) {}

  VBlobWithPtr* Clone() const override { return new VBlobWithPtr(*this); }

  VSize GetSize() const override { return fData.size(); }
  VError SetSize(VSize size) override;
  VError GetData(void* buffer, VSize size, VSize offset = 0, VSize* outCopied = nullptr) const override;
  VError PutData(const void* buffer, VSize size, VSize offset = 0) override;

  const uint8_t* GetDataPtr() const { return fData.data(); }
  uint8_t* GetDataPtr() { return fData.data(); }
  const std::vector<uint8_t>& GetBytes() const { return fData; }

 private:
  std::vector<uint8_t> fData;
};

}  // namespace vkit
