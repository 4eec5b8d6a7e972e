// A named constant of the language: its localized name, its identifier in its list, its
// group and its number in the group, and its value.
#pragma once

#include <memory>

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

// A constant token: '$' at offset 0, then from offset 2 either the binary reference
// (0x05, 0x02, group and index as 16-bit values in machine order) or the name as a
// token name (length byte and at most 255 bytes).
constexpr int kConstantTokenSize = 2 + 256;
constexpr uint8_t kTokenConstant = '$';
// Groups numbered from this on are referred to by name.
constexpr sWORD kNamedGroupID = 15000;

bool IsBinaryConstantToken(const uint8_t* token);
void BuildBinaryConstantToken(sWORD group, sWORD index, uint8_t* token);

class VQ7Constant : public vkit::VObject {
 public:
  VQ7Constant(const vkit::VString& name, sLONG id, sWORD group, sWORD index, vkit::VValueSingle* value)
      : fName(name), fID(id), fGroupID(group), fIndex(index), fValue(value) {}

  const vkit::VString& GetName() const { return fName; }
  sLONG GetID() const { return fID; }
  sWORD GetGroupID() const { return fGroupID; }
  sWORD GetIndex() const { return fIndex; }
  const vkit::VValueSingle* GetValue() const { return fValue.get(); }
  void BuildToken(uint8_t* token) const;

 private:
  vkit::VString fName;
  sLONG fID;
  sWORD fGroupID;
  sWORD fIndex;
  std::unique_ptr<vkit::VValueSingle> fValue;
};

}  // namespace q7
