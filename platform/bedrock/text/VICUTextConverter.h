// A character set converted by an ICU converter (legacy code pages, UTF-32, UTF-7).
// Each call opens its own UConverter (ICU shares the tables), so the object is stateless.
#pragma once

#include <string>

#include "platform/bedrock/text/VTextConverter.h"

namespace vkit {

class VICUTextConverter final : public VTextConverter {
 public:
  // nullptr when ICU has no converter of that name.
  static VICUTextConverter* Create(CharSet charSet, const char* icuName);

  VError ToUnicode(const void* bytes, VSize size, VString& out) const override;
  VError FromUnicode(const UniChar* text, VIndex length, std::string& out) const override;
  using VTextConverter::FromUnicode;

 protected:
  void DoOnRefCountZero() const override { delete this; }

 private:
  VICUTextConverter(CharSet charSet, std::string icuName, bool asciiBased)
      : VTextConverter(charSet), fICUName(std::move(icuName)), fAsciiBased(asciiBased) {}
  std::string fICUName;
  bool fAsciiBased;  // "?" stands in for characters the set lacks
};

}  // namespace vkit
