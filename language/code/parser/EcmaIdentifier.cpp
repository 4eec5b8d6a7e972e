#include "language/code/parser/EcmaIdentifier.h"

#include <unicode/uchar.h>

namespace q7 {

bool IsECMAIdStart(vkit::UniChar c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'$' || c == u'_';
  return u_hasBinaryProperty(UChar32(c), UCHAR_ID_START);
}

bool IsECMAIdContinue(vkit::UniChar c) {
  if (c < 0x80)
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'$' ||
           c == u'_';
  return c == 0x200C || c == 0x200D || u_hasBinaryProperty(UChar32(c), UCHAR_ID_CONTINUE);
}

}  // namespace q7
