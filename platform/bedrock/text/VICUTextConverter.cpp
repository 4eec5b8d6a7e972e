#include "platform/bedrock/text/VICUTextConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Invalid bytes become U+FFFD and mark the conversion as lossy.
void ToUnicodeCallback(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  *static_cast<bool*>(const_cast<void*>(context)) = false;
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

// Characters the set cannot represent become its substitution character.
void FromUnicodeCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                         int32_t length, UChar32 cp, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  *static_cast<bool*>(const_cast<void*>(context)) = false;
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, cp, reason, err);
}

ConverterPtr Open(const std::string& name, bool asciiBased, bool* valid) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) return nullptr;
  ucnv_setToUCallBack(conv.get(), ToUnicodeCallback, valid, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(conv.get(), FromUnicodeCallback, valid, nullptr, nullptr, &status);
  if (asciiBased) ucnv_setSubstChars(conv.get(), "?", 1, &status);
  return U_SUCCESS(status) ? std::move(conv) : nullptr;
}

}  // namespace

VICUTextConverter* VICUTextConverter::Create(CharSet charSet, const char* icuName) {
  bool valid = true;
  ConverterPtr conv = Open(icuName, false, &valid);
  if (!conv) return nullptr;
  // A set is ASCII-based when "?" encodes as the single byte 0x3F.
  char buf[8];
  UErrorCode status = U_ZERO_ERROR;
  UChar q = '?';
  int32_t n = ucnv_fromUChars(conv.get(), buf, sizeof buf, &q, 1, &status);
  bool asciiBased = U_SUCCESS(status) && n == 1 && buf[0] == '?';
  return new VICUTextConverter(charSet, icuName, asciiBased);
}

VError VICUTextConverter::ToUnicode(const void* bytes, VSize size, VString& out) const {
  bool valid = true;
  ConverterPtr conv = Open(fICUName, fAsciiBased, &valid);
  out.Clear();
  if (!conv) return VE_UNKNOWN_CHARSET;
  std::u16string& s = out.StdForModify();
  const char* src = static_cast<const char*>(bytes);
  const char* srcEnd = src + size;
  // Two units per byte are enough for almost every set; grow when one maps further.
  s.resize(size * 2 + 2);
  UChar* dst = s.data();
  UErrorCode status = U_ZERO_ERROR;
  for (;;) {
    ucnv_toUnicode(conv.get(), &dst, s.data() + s.size(), &src, srcEnd, nullptr, true, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    size_t used = size_t(dst - s.data());
    s.resize(s.size() * 2);
    dst = s.data() + used;
    status = U_ZERO_ERROR;
  }
  s.resize(size_t(dst - s.data()));
  if (U_FAILURE(status)) return VE_STRING_CONVERSION;
  return valid ? VE_OK : VE_STRING_CONVERSION;
}

VError VICUTextConverter::FromUnicode(const UniChar* text, VIndex length, std::string& out) const {
  bool valid = true;
  ConverterPtr conv = Open(fICUName, fAsciiBased, &valid);
  out.clear();
  if (!conv) return VE_UNKNOWN_CHARSET;
  if (length <= 0) return VE_OK;
  const UChar* src = text;
  const UChar* srcEnd = text + length;
  size_t chunk = size_t(length) * size_t(ucnv_getMaxCharSize(conv.get())) + 16;
  out.resize(chunk);
  char* dst = out.data();
  UErrorCode status = U_ZERO_ERROR;
  for (;;) {
    ucnv_fromUnicode(conv.get(), &dst, out.data() + out.size(), &src, srcEnd, nullptr, true, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    // Stateful sets (ISO-2022) may need escape sequences beyond the estimate.
    size_t used = size_t(dst - out.data());
    out.resize(out.size() * 2);
    dst = out.data() + used;
    status = U_ZERO_ERROR;
  }
  out.resize(size_t(dst - out.data()));
  if (U_FAILURE(status)) return VE_STRING_CONVERSION;
  return valid ? VE_OK : VE_STRING_CONVERSION;
}

}  // namespace vkit
