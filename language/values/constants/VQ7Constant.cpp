#include "language/values/constants/VQ7Constant.h"

#include "language/values/variables/TokenNames.h"

namespace q7 {

bool IsBinaryConstantToken(const uint8_t* token) { return token[2] == 0x05 && token[3] == 0x02; }

void BuildBinaryConstantToken(sWORD group, sWORD index, uint8_t* token) {
  std::memset(token, 0, kConstantTokenSize);
  token[0] = kTokenConstant;
  token[2] = 0x05;
  token[3] = 0x02;
  StorePacked(token + 4, group);
  StorePacked(token + 6, index);
}

void VQ7Constant::BuildToken(uint8_t* token) const {
  if (fGroupID < kNamedGroupID) {
    BuildBinaryConstantToken(fGroupID, fIndex, token);
    return;
  }
  std::memset(token, 0, kConstantTokenSize);
  token[0] = kTokenConstant;
  VStringToTokenName(fName, token + 2, 256);
}

}  // namespace q7
