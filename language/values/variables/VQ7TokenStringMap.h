// The per-process cache of the texts written in tokenized code: each distinct text is
// converted to a string once, then found by its bytes. The texts are kept in one growing
// block; keys are offsets into it, so they stay valid when the block moves.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7TokenStringMap : public vkit::VObject {
 public:
  // How a token text (length byte and bytes) becomes a string; the token layer passes its
  // own converter (none: the Mac code page).
  using Converter = void (*)(const unsigned char* tokenText, vkit::VString& out);

  explicit VQ7TokenStringMap(Converter converter = nullptr);
  ~VQ7TokenStringMap() override;
  VQ7TokenStringMap(const VQ7TokenStringMap&) = delete;
  VQ7TokenStringMap& operator=(const VQ7TokenStringMap&) = delete;

  // The text's string, valid until the next call that adds a text; the empty string when
  // the cache cannot grow.
  const vkit::VString& GetString(const unsigned char* tokenText);
  size_t GetCount() const { return fStrings.size(); }

  static constexpr size_t kGrowth = 8192;

 private:
  // A key: an offset into the block, or kProbe for the text being looked up.
  static constexpr size_t kProbe = size_t(-1);
  struct hash_TokenString {
    const VQ7TokenStringMap* fMap;
    size_t operator()(size_t key) const;
  };
  struct equal_TokenString {
    const VQ7TokenStringMap* fMap;
    bool operator()(size_t a, size_t b) const;
  };
  const unsigned char* _Bytes(size_t key) const { return key == kProbe ? fProbe : fBlock + key; }

  Converter fConverter;
  unsigned char* fBlock = nullptr;
  size_t fUsed = 0;
  size_t fCapacity = 0;
  const unsigned char* fProbe = nullptr;
  std::vector<vkit::VString> fStrings;
  std::unordered_map<size_t, size_t, hash_TokenString, equal_TokenString> fIndex;
};

}  // namespace q7
