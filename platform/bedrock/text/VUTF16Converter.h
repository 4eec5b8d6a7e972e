// UTF-16 in either byte order, without ICU: a copy with the bytes swapped when needed.
// An odd last byte and unpaired surrogates are invalid.
#pragma once

#include "platform/bedrock/text/VTextConverter.h"

namespace vkit {

class VUTF16Converter final : public VTextConverter {
 public:
  explicit VUTF16Converter(bool bigEndian)
      : VTextConverter(bigEndian ? VTC_UTF_16_BIGENDIAN : VTC_UTF_16_SMALLENDIAN), fBigEndian(bigEndian) {}
  VError ToUnicode(const void* bytes, VSize size, VString& out) const override;
  VError FromUnicode(const UniChar* text, VIndex length, std::string& out) const override;
  using VTextConverter::FromUnicode;

 protected:
  void DoOnRefCountZero() const override { delete this; }

 private:
  bool fBigEndian;
};

}  // namespace vkit
