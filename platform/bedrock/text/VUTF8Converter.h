// UTF-8 through VString's own decoder and encoder (faster than a generic converter).
#pragma once

#include "platform/bedrock/text/VTextConverter.h"

namespace vkit {

class VUTF8Converter final : public VTextConverter {
 public:
  VUTF8Converter() : VTextConverter(VTC_UTF_8) {}
  VError ToUnicode(const void* bytes, VSize size, VString& out) const override;
  VError FromUnicode(const UniChar* text, VIndex length, std::string& out) const override;
  using VTextConverter::FromUnicode;

 protected:
  void DoOnRefCountZero() const override { delete this; }
};

}  // namespace vkit
