#include "language/values/variables/VQ7TokenStringMap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "language/values/text/LegacyText.h"
#include "language/values/variables/ConstStringHash.h"

namespace q7 {

size_t VQ7TokenStringMap::hash_TokenString::operator()(size_t key) const {
  return size_t(ComputeConstStringPtrHash(fMap->_Bytes(key)));
}

bool VQ7TokenStringMap::equal_TokenString::operator()(size_t a, size_t b) const {
  const unsigned char* x = fMap->_Bytes(a);
  const unsigned char* y = fMap->_Bytes(b);
  return x[0] == y[0] && std::memcmp(x + 1, y + 1, x[0]) == 0;
}

VQ7TokenStringMap::VQ7TokenStringMap(Converter converter)
    : fConverter(converter), fIndex(16, hash_TokenString{this}, equal_TokenString{this}) {}

VQ7TokenStringMap::~VQ7TokenStringMap() { std::free(fBlock); }

const vkit::VString& VQ7TokenStringMap::GetString(const unsigned char* tokenText) {
  static const vkit::VString sEmpty;
  fProbe = tokenText;
  auto found = fIndex.find(kProbe);
  fProbe = nullptr;
  if (found != fIndex.end()) return fStrings[found->second];

  size_t size = size_t(tokenText[0]) + 1;
  if (fUsed + size > fCapacity) {
    auto* grown = static_cast<unsigned char*>(std::realloc(fBlock, fCapacity + kGrowth));
    if (!grown) return sEmpty;
    fBlock = grown;
    fCapacity += kGrowth;
  }
  vkit::VString text;
  if (fConverter) {
    fConverter(tokenText, text);
  } else {
    text = MacPStringToVString(tokenText);
  }
  try {
    fStrings.push_back(std::move(text));
    std::memcpy(fBlock + fUsed, tokenText, size);
    fIndex.emplace(fUsed, fStrings.size() - 1);
  } catch (const std::bad_alloc&) {
    if (fStrings.size() > fIndex.size()) fStrings.pop_back();
    return sEmpty;
  }
  fUsed += size;
  return fStrings.back();
}

}  // namespace q7
