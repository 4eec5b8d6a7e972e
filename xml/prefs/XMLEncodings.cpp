#include "xml/prefs/XMLEncodings.h"

#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

size_t XMLByteOrderMarkSize(const vkit::VString& encoding) {
  vkit::VString e = encoding;
  e.ToUpperCase();
  if (e == vkit::VString("UTF-16")) return 2;
  if (e == vkit::VString("UTF-8")) return 3;
  if (e == vkit::VString("UTF-32") || e == vkit::VString("UCS4") || e == vkit::VString("UCS-4") ||
      e == vkit::VString("UCS_4"))
    return 4;
  return 0;
}

std::string XMLByteOrderMark(const vkit::VString& encoding) {
  switch (XMLByteOrderMarkSize(encoding)) {
    case 3: return "\xEF\xBB\xBF";
    case 2: {
      const char16_t mark = 0xFEFF;
      return std::string(reinterpret_cast<const char*>(&mark), 2);
    }
    case 4: {
      const char32_t mark = 0xFEFF;
      return std::string(reinterpret_cast<const char*>(&mark), 4);
    }
    default: return std::string();
  }
}

vkit::CharSet XMLCharSetOf(const vkit::VString& encoding) {
  switch (XMLByteOrderMarkSize(encoding)) {
    case 3: return vkit::VTC_UTF_8;
    case 2: return vkit::VTC_UTF_16;
    case 4: return vkit::VTC_UTF_32;
    default: return vkit::VTextConverters::GetCharSetFromName(encoding);
  }
}

}  // namespace q7
